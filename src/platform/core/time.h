#pragma once
// Frame time of the current engine. Inside a fixed step deltaTime answers fixedDeltaTime.
namespace trackway {

struct TimeState {
  double time = 0;  // scaled seconds since start
  double unscaledTime = 0;
  double realtime = 0;  // the player's clock (simulated or wall)
  double fixedTime = 0;
  double levelLoadTime = 0;  // time at the last single scene load
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float smoothDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.0f / 3.0f;
  float timeScale = 1.0f;
  int frameCount = 0;
  bool inFixedStep = false;
  double fixedAccumulator = 0;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float smoothDeltaTime();
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float seconds);
  static float maximumDeltaTime();
  static void setMaximumDeltaTime(float seconds);
  static float time();
  static float unscaledTime();
  static float fixedTime();
  static float timeSinceLevelLoad();
  static float realtimeSinceStartup();
  static float timeScale();
  // Negative or NaN scales are refused (the scale stays as it was).
  static void setTimeScale(float scale);
  static int frameCount();
  static bool inFixedTimeStep();
};

}  // namespace trackway
