#pragma once
// Scenes: sets of game objects loaded from content/scenes/NAME.scene.json (or built in code), loaded singly
// or additively, at once or in the background. A scene file with "root": NAME has its top-level objects
// placed under one object of that name, made first.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace trackway {

class GameObject;

class Scene {
 public:
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }
  int rootCount() const;
  std::vector<GameObject*> GetRootGameObjects() const;
  // Every object of the scene, in creation order.
  const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

  Scene(std::string name, std::string path, int handle)
      : name_(std::move(name)), path_(std::move(path)), handle_(handle) {}
  ~Scene();

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  std::string name_;
  std::string path_;
  int handle_;
  bool loaded_ = true;
  bool listed_ = false;  // among the engine's loaded scenes (or the persistent one): lookups see its objects
  std::vector<std::unique_ptr<GameObject>> objects_;
};

enum class LoadSceneMode { Single, Additive };

// A background scene load or unload. It completes after the scene's load time (from its data, or one a test
// sets) of real time, at the end of a frame; with allowSceneActivation false it waits at progress 0.9.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  bool allowSceneActivation = true;
  // Set when the load failed (missing or malformed scene); the operation is then done.
  const std::string& error() const { return error_; }
  const std::string& sceneName() const { return sceneName_; }
  // Called once when the operation completes.
  std::function<void(AsyncOperation&)> completed;

 private:
  friend class Engine;
  std::string sceneName_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  bool unload_ = false;
  double loadTime_ = 0;
  double elapsed_ = 0;
  bool started_ = false;
  bool done_ = false;
  float progress_ = 0;
  std::string error_;
};

class SceneManager {
 public:
  // Loads at the end of the current frame.
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
  static Scene* GetActiveScene();
  static bool SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(const std::string& name);
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  // Whether a scene of that name exists in content (or was registered in code).
  static bool SceneExists(const std::string& name);
  // Fixes the background load time of a scene (seconds of real time), e.g. in tests.
  static void SetLoadTime(const std::string& name, float seconds);
  // Makes a scene from code instead of a file: the builder fills the new scene.
  static void RegisterScene(const std::string& name, std::function<void(Scene&)> builder);
};

}  // namespace trackway
