/*
 * Each callback appends a line of the form "Label what" to one static vector, so the calls of
 * several probes end up in a single sequence that a test can compare. That vector outlives scenes
 * and engine restarts, so a test that reads it has to clear it first. FixedUpdate writes no line
 * and leaves its step count and last delta in fields instead.
 */
#pragma once
// A behaviour that records its messages into a shared journal, for ordering tests.
#include <string>
#include <vector>

#include "platform/engine.h"

namespace trackway::testing {

inline std::vector<std::string>& Journal() {
  static std::vector<std::string> journal;
  return journal;
}

class Probe : public MonoBehaviour {
  TRACKWAY_COMPONENT(Probe, MonoBehaviour)

 public:
  std::string Label = "probe";
  Ref<GameObject> Target;
  Ref<Probe> Other;
  int Count = 0;
  float fixedDelta = -1;
  int fixedSteps = 0;
  int updates = 0;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Label", Label);
    f("Target", Target);
    f("Other", Other);
    f("Count", Count);
  }
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void FixedUpdate() override {
    ++fixedSteps;
    fixedDelta = Time::deltaTime();
  }
  void Update() override {
    ++updates;
    // Later frames add nothing, and LateUpdate checks the same counter.
    if (updates == 1) Note("Update");
  }
  void LateUpdate() override {
    if (updates == 1) Note("LateUpdate");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool OnMessage(const std::string& name, const std::any&) override {
    Note("message " + name);
    return name == "Ping";
  }

 private:
  void Note(const std::string& what) { Journal().push_back(Label + " " + what); }
};

}  // namespace trackway::testing
