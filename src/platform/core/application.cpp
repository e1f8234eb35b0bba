/*
 * Answers static questions about the running player from the ApplicationState of the current
 * engine, so the values belong to that engine and not to the process. Setters write the same state
 * the getters read. The two folder paths come from the engine itself, and the level name from the
 * active scene.
 */
#include "platform/core/application.h"

#include "platform/core/engine.h"

namespace trackway {

namespace {
ApplicationState& A() { return Engine::Current().application(); }
}  // namespace

int Application::targetFrameRate() { return A().targetFrameRate; }
void Application::setTargetFrameRate(int fps) { A().targetFrameRate = fps; }
// Asks CurrentOrNull instead of going through A(), so that having no engine is a plain false here.
bool Application::isPlaying() { return Engine::CurrentOrNull() != nullptr; }
bool Application::isEditor() {
  auto p = A().platform;
  return p == RuntimePlatform::OSXEditor || p == RuntimePlatform::WindowsEditor ||
         p == RuntimePlatform::LinuxEditor;
}
// Only these two count: WP8Player and WSAPlayerARM, for example, give false.
bool Application::isMobilePlatform() {
  auto p = A().platform;
  return p == RuntimePlatform::IPhonePlayer || p == RuntimePlatform::Android;
}
std::string Application::persistentDataPath() { return Engine::Current().dataDir(); }
std::string Application::dataPath() { return Engine::Current().contentDir(); }
RuntimePlatform Application::platform() { return A().platform; }
void Application::SetPlatform(RuntimePlatform platform) { A().platform = platform; }
std::string Application::version() { return A().version; }
std::string Application::bundleIdentifier() { return A().bundleIdentifier; }
void Application::SetBundleIdentifier(std::string identifier) {
  A().bundleIdentifier = std::move(identifier);
}
NetworkReachability Application::internetReachability() { return A().reachability; }
void Application::SetInternetReachability(NetworkReachability reachability) {
  A().reachability = reachability;
}
void Application::OpenURL(const std::string& url) {
  A().openedURLs.push_back(url);
  Debug::Log("OpenURL: {}", url);
}
// The reference is to the engine's own list, so later OpenURL calls show in it.
const std::vector<std::string>& Application::openedURLs() { return A().openedURLs; }
std::string Application::systemLanguage() { return A().systemLanguage; }
void Application::SetSystemLanguage(std::string languageTag) { A().systemLanguage = std::move(languageTag); }
std::string Application::loadedLevelName() {
  Scene* active = SceneManager::GetActiveScene();
  return active ? active->name() : std::string();
}
// Only sets a flag, which nothing here clears; the code running the frames has to poll
// quitRequested.
void Application::Quit() { A().quitRequested = true; }
bool Application::quitRequested() { return A().quitRequested; }

}  // namespace trackway
