#pragma once
// Input of the current frame, sampled once per frame from a replaceable source: scripted in tests and in the
// player's demo runs.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace trackway {

// clang-format off
enum class KeyCode {
  None, Backspace, Tab, Return, Escape, Space, LeftArrow, RightArrow, UpArrow, DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Mouse0, Mouse1, Mouse2,
  JoystickButton0, JoystickButton1, JoystickButton2, JoystickButton3, JoystickButton4, JoystickButton5,
  JoystickButton6, JoystickButton7, JoystickButton8, JoystickButton9, JoystickButton10, JoystickButton11,
  JoystickButton12, JoystickButton13, JoystickButton14, JoystickButton15, JoystickButton16, JoystickButton17,
  JoystickButton18, JoystickButton19,
};
// clang-format on

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  Vector2 deltaPosition;
  float deltaTime = 0;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

// Everything the input reports for one frame.
struct InputState {
  std::map<std::string, float> axes;
  std::set<std::string> buttons;
  std::set<KeyCode> keys;
  bool mouseButtons[3] = {false, false, false};
  Vector3 mousePosition;
  std::vector<Touch> touches;
  std::vector<std::string> joystickNames;
};

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Writes the state for the frame that starts at this unscaled time into `state`, which holds the state of
  // an earlier frame: assigning over it reuses its memory, so a frame like the last allocates nothing.
  virtual void Sample(double unscaledTime, int frame, InputState& state) = 0;
};

// A source driven by code: set values directly, or schedule changes at points of unscaled time.
class ScriptedInput : public InputSource {
 public:
  void Sample(double unscaledTime, int frame, InputState& state) override;

  InputState& state() { return state_; }
  void SetButton(const std::string& name, bool down);
  void SetAxis(const std::string& name, float value);
  void SetKey(KeyCode key, bool down);
  void SetMouseButton(int button, bool down);
  void SetMousePosition(const Vector3& p) { state_.mousePosition = p; }
  void SetTouches(std::vector<Touch> touches) { state_.touches = std::move(touches); }
  void SetJoystickNames(std::vector<std::string> names) { state_.joystickNames = std::move(names); }
  // Runs the change when a frame at or after the time is sampled.
  void At(double unscaledTime, std::function<void(ScriptedInput&)> change);
  // Holds a button from one time to another.
  void HoldButton(const std::string& name, double from, double to);
  bool pending() const { return !script_.empty(); }

 private:
  InputState state_;
  std::multimap<double, std::function<void(ScriptedInput&)>> script_;
};

class Input {
 public:
  static float GetAxis(const std::string& name);
  static float GetAxisRaw(const std::string& name);
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static int touchCount();
  // Touch i of this frame; a default touch when out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();
  static std::vector<std::string> GetJoystickNames();
  static bool anyKey();
  static bool anyKeyDown();
  static bool touchSupported();
  static bool multiTouchEnabled;

  // The current engine's source (a ScriptedInput by default).
  static void SetSource(std::shared_ptr<InputSource> source);
  static std::shared_ptr<InputSource> source();
};

// The per-engine input: current and previous frame.
struct InputFrames {
  std::shared_ptr<InputSource> source = std::make_shared<ScriptedInput>();
  InputState current;
  InputState previous;
  void Sample(double unscaledTime, int frame);
};

}  // namespace trackway
