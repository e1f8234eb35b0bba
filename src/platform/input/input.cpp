/*
 * Answers input queries by comparing two snapshots, the current frame and the one before.
 * InputFrames::Sample swaps them and has the source overwrite the current one, so Down and Up
 * queries are true only for a frame in which the two differ. ScriptedInput keeps a state of its
 * own, altered directly or by timed changes, and copies it out at each sample.
 */
#include "platform/input/input.h"

#include <utility>

#include "platform/core/engine.h"

namespace trackway {

bool Input::multiTouchEnabled = true;

void ScriptedInput::Sample(double unscaledTime, int, InputState& state) {
  // The small tolerance lets a change fire on its frame even when the summed frame time falls a
  // rounding error short of it.
  while (!script_.empty() && script_.begin()->first <= unscaledTime + 1e-9) {
    // The entry is taken out before it runs, because the change may call At and put a new entry at
    // the front. One scheduled for a time already reached runs in this same loop.
    auto change = std::move(script_.begin()->second);
    script_.erase(script_.begin());
    change(*this);
  }
  state = state_;
}

void ScriptedInput::SetButton(const std::string& name, bool down) {
  if (down)
    state_.buttons.insert(name);
  else
    state_.buttons.erase(name);
}

void ScriptedInput::SetAxis(const std::string& name, float value) { state_.axes[name] = value; }

void ScriptedInput::SetKey(KeyCode key, bool down) {
  if (down)
    state_.keys.insert(key);
  else
    state_.keys.erase(key);
}

void ScriptedInput::SetMouseButton(int button, bool down) {
  if (button >= 0 && button < 3) state_.mouseButtons[button] = down;
}

// Changes set for the same time run in the order they were added, as a multimap keeps equal keys
// in insertion order.
void ScriptedInput::At(double unscaledTime, std::function<void(ScriptedInput&)> change) {
  script_.emplace(unscaledTime, std::move(change));
}

// Both ends run in one sample if they fall between two frames: with frames at 1.00 and 1.02, a
// hold from 1.005 to 1.015 is not seen by either.
void ScriptedInput::HoldButton(const std::string& name, double from, double to) {
  At(from, [name](ScriptedInput& in) { in.SetButton(name, true); });
  At(to, [name](ScriptedInput& in) { in.SetButton(name, false); });
}

// Without a source the current state is emptied, so whatever was held a frame earlier reports as
// released.
void InputFrames::Sample(double unscaledTime, int frame) {
  // The state of the frame before last takes the new one, in its own memory.
  std::swap(previous, current);
  if (source)
    source->Sample(unscaledTime, frame, current);
  else
    current = InputState{};
}

namespace {
InputFrames& F() { return Engine::Current().input(); }
}  // namespace

float Input::GetAxis(const std::string& name) { return GetAxisRaw(name); }
// An axis the source has not set reads as 0.
float Input::GetAxisRaw(const std::string& name) {
  auto& a = F().current.axes;
  auto it = a.find(name);
  return it == a.end() ? 0.0f : it->second;
}
bool Input::GetButton(const std::string& name) { return F().current.buttons.count(name) > 0; }
bool Input::GetButtonDown(const std::string& name) {
  return F().current.buttons.count(name) > 0 && F().previous.buttons.count(name) == 0;
}
bool Input::GetButtonUp(const std::string& name) {
  return F().current.buttons.count(name) == 0 && F().previous.buttons.count(name) > 0;
}
bool Input::GetKey(KeyCode key) { return F().current.keys.count(key) > 0; }
bool Input::GetKeyDown(KeyCode key) {
  return F().current.keys.count(key) > 0 && F().previous.keys.count(key) == 0;
}
bool Input::GetKeyUp(KeyCode key) {
  return F().current.keys.count(key) == 0 && F().previous.keys.count(key) > 0;
}
// The range check comes first, so an index outside 0 to 2 answers false without touching the
// array.
bool Input::GetMouseButton(int b) { return b >= 0 && b < 3 && F().current.mouseButtons[b]; }
bool Input::GetMouseButtonDown(int b) {
  return b >= 0 && b < 3 && F().current.mouseButtons[b] && !F().previous.mouseButtons[b];
}
bool Input::GetMouseButtonUp(int b) {
  return b >= 0 && b < 3 && !F().current.mouseButtons[b] && F().previous.mouseButtons[b];
}
Vector3 Input::mousePosition() { return F().current.mousePosition; }
int Input::touchCount() { return static_cast<int>(F().current.touches.size()); }
Touch Input::GetTouch(int index) {
  auto& t = F().current.touches;
  if (index < 0 || index >= static_cast<int>(t.size())) return Touch{};
  return t[static_cast<size_t>(index)];
}
const std::vector<Touch>& Input::touches() { return F().current.touches; }
std::vector<std::string> Input::GetJoystickNames() { return F().current.joystickNames; }
bool Input::anyKey() {
  auto& c = F().current;
  return !c.keys.empty() || !c.buttons.empty() || c.mouseButtons[0] || c.mouseButtons[1] ||
         c.mouseButtons[2] || !c.touches.empty();
}
bool Input::anyKeyDown() {
  auto& c = F().current;
  auto& p = F().previous;
  // Compares item by item, so a second key pressed while another is held still counts. Touches are
  // not looked at here, unlike in anyKey.
  for (auto k : c.keys)
    if (!p.keys.count(k)) return true;
  for (auto& b : c.buttons)
    if (!p.buttons.count(b)) return true;
  for (int i = 0; i < 3; ++i)
    if (c.mouseButtons[i] && !p.mouseButtons[i]) return true;
  return false;
}
bool Input::touchSupported() { return Application::isMobilePlatform(); }
void Input::SetSource(std::shared_ptr<InputSource> source) { F().source = std::move(source); }
std::shared_ptr<InputSource> Input::source() { return F().source; }

}  // namespace trackway
