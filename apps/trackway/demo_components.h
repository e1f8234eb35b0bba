/*
 * Prints a line at each life cycle callback and then a periodic line with the time and the
 * object's x position, from a coroutine begun in Start. RegisterDemoComponents adds the type to
 * the engine's component registry.
 */
#pragma once
#include "platform/engine.h"

namespace trackway {

// Logs its life cycle: the player's stand-in content until gameplay components exist.
class LifeCycleLogger : public MonoBehaviour {
  TRACKWAY_COMPONENT(LifeCycleLogger, MonoBehaviour)

 public:
  std::string Label = "logger";
  float ReportEvery = 1.0f;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Label", Label);
    f("ReportEvery", ReportEvery);
  }
  void Awake() override { Debug::Log("{}: Awake", Label); }
  void OnEnable() override { Debug::Log("{}: OnEnable", Label); }
  void Start() override {
    Debug::Log("{}: Start", Label);
    StartCoroutine(Report());
  }
  void OnDisable() override { Debug::Log("{}: OnDisable", Label); }
  void OnDestroy() override { Debug::Log("{}: OnDestroy", Label); }
  void OnApplicationQuit() override { Debug::Log("{}: OnApplicationQuit", Label); }

 private:
  // Has no exit of its own. ReportEvery is read again on each pass, so a changed interval counts
  // from the next wait.
  Coroutine Report() {
    while (true) {
      co_await WaitForSeconds{ReportEvery};
      Debug::Log("{}: {:.1f} s at {}", Label, Time::time(), fmt::format("{:.2f}", transform()->position().x));
    }
  }
};

inline void RegisterDemoComponents(ComponentRegistry& registry) { registry.Register<LifeCycleLogger>(); }

}  // namespace trackway
