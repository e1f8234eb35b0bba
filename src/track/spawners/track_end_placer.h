#pragma once
// Puts the end-of-track object (a prefab from the resources) beyond the last control point of an open track
// spline when a run starts, dresses it on two levels, and one second later lifts it by 1 and drops it onto
// the ground through its ground placer.
//
// TrackEndDressing marks what the dressing changes inside the end object: on level A the first kLevelA
// dressing's object is narrowed to a quarter on x; on level B the first kLevelB dressing's Extra object is
// scaled and moved. A level counts as A or B by the current level's name, else by the loaded scene's.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class GameObject;
class GroundRayPlacer;
class TrackSpline;
class Transform;

class TrackEndDressing : public MonoBehaviour {
  TRACKWAY_COMPONENT(TrackEndDressing, MonoBehaviour)

 public:
  // The dressing codes of Level.
  enum LevelCode : int { kLevelA = 0, kLevelB = 1 };

  int Level = kLevelA;
  Ref<GameObject> Extra;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Level", Level);
    f("Extra", Extra);
  }
};

class TrackEndPlacer : public MonoBehaviour {
  TRACKWAY_COMPONENT(TrackEndPlacer, MonoBehaviour)

 public:
  static constexpr float kDropDelay = 1.0f;

  float Timer = 0.0f;
  Ref<trackway::GroundRayPlacer> GroundPlacer;
  Ref<Transform> EndTransform;

  // Places the end object; a spline without control points, or a missing end resource, places nothing.
  void Place(TrackSpline* spline);
  void Update() override;

  // Whether the level being played is the one named: by the current level, else by the loaded scene.
  static bool IsLevel(const char* name);

 private:
  void Dress(GameObject* end);
};

}  // namespace trackway
