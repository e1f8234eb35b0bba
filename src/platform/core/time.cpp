/*
 * Reads and adjusts the clock values held in the current engine's TimeState. Times are stored
 * there as doubles and narrowed to float only on the way out, so the running clock keeps its
 * precision as it grows. The setters drop a value that is out of range or not finite and leave the
 * stored one as it was.
 */
#include "platform/core/time.h"

#include <cmath>

#include "platform/core/engine.h"

namespace trackway {

namespace {
TimeState& T() { return Engine::Current().time(); }
}  // namespace

float Time::deltaTime() { return T().deltaTime; }
float Time::unscaledDeltaTime() { return T().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return T().smoothDeltaTime; }
float Time::fixedDeltaTime() { return T().fixedDeltaTime; }
void Time::setFixedDeltaTime(float s) {
  if (s > 0.0f && std::isfinite(s)) T().fixedDeltaTime = s;
}
float Time::maximumDeltaTime() { return T().maximumDeltaTime; }
void Time::setMaximumDeltaTime(float s) {
  if (s > 0.0f && std::isfinite(s)) T().maximumDeltaTime = s;
}
// Inside a fixed step this answers fixedTime, so step code sees the step's clock instead of the
// frame's.
float Time::time() { return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time); }
float Time::unscaledTime() { return static_cast<float>(T().unscaledTime); }
float Time::fixedTime() { return static_cast<float>(T().fixedTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(T().time - T().levelLoadTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(T().realtime); }
float Time::timeScale() { return T().timeScale; }
void Time::setTimeScale(float scale) {
  if (scale >= 0.0f && std::isfinite(scale))
    T().timeScale = scale;
  else
    Debug::LogError("Time scale must be a finite number of zero or more");
}
int Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixedStep; }

}  // namespace trackway
