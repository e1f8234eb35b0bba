#pragma once
// Small components that decide whether an object exists, is active or survives a scene change: by the
// device's quality flags and the current level, by a watched object's height, by a timer, at start-up, or
// by the presence of the screen-flow manager; and a few data holders without behaviour.
#include <string>

#include "flow/run/track_object.h"
#include "platform/audio/audio_source.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace trackway {

class Fields;

// Kept across scene loads; the copy that woke last is the instance (an earlier copy survives as well).
class PersistentObject : public MonoBehaviour {
  TRACKWAY_COMPONENT(PersistentObject, MonoBehaviour)

 public:
  static PersistentObject* Instance() { return instance_.get(); }
  static void SetInstance(PersistentObject* object) { instance_ = object; }

  void Awake() override;

 private:
  inline static Ref<PersistentObject> instance_;
};

// Each enabling asks the screen flow for a short flash of the transition overlay, then the component
// disables itself (the object stays active), so that every later enabling flashes again.
class FlashOnEnable : public MonoBehaviour {
  TRACKWAY_COMPONENT(FlashOnEnable, MonoBehaviour)

 public:
  static constexpr float kFlashSeconds = 0.6f;

  void OnEnable() override;
  void Start() override;
};

// Started without a screen-flow manager (a scene opened on its own), the game's main scene is loaded
// additively.
class FlowSceneBootstrap : public MonoBehaviour {
  TRACKWAY_COMPONENT(FlowSceneBootstrap, MonoBehaviour)

 public:
  void Start() override;
};

// With the device's alternative materials: the target takes the alternative material (and the material
// animation on this object stops), or is hidden when there is none.
class QualityMaterialSwitch : public MonoBehaviour {
  TRACKWAY_COMPONENT(QualityMaterialSwitch, MonoBehaviour)

 public:
  Ref<Renderer> Target;
  Ref<Material> AltMaterial;

  void Reflect(Fields& f) override;
  void Start() override;
};

// Kept only with image effects on, not forced hidden, and when the level's effects set is the required one;
// a scene without a level entry counts as effects set 0.
class QualityObjectToggle : public MonoBehaviour {
  TRACKWAY_COMPONENT(QualityObjectToggle, MonoBehaviour)

 public:
  // The effects set whose active state follows ActiveForSetTwo every frame.
  static constexpr int kSetTwo = 2;

  int RequiredSet = 0;
  bool ActiveForSetTwo = false;
  bool ForceHide = false;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

// Destroys its object at start when the object has no Animator.
class DestroyWhenMissing : public TrackObject {
  TRACKWAY_COMPONENT(DestroyWhenMissing, TrackObject)

 public:
  void Start() override;
};

// Deactivates its object Delay seconds after start.
class AutoDisable : public MonoBehaviour {
  TRACKWAY_COMPONENT(AutoDisable, MonoBehaviour)

 public:
  float Delay = 5.0f;
  float Left = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

// Sets its object active or inactive at start.
class ActiveOnStart : public MonoBehaviour {
  TRACKWAY_COMPONENT(ActiveOnStart, MonoBehaviour)

 public:
  bool Active = false;

  void Reflect(Fields& f) override;
  void Start() override;
};

// Sets its object's audio source to play on awake, at start.
class PlayOnAwakeEnabler : public MonoBehaviour {
  TRACKWAY_COMPONENT(PlayOnAwakeEnabler, MonoBehaviour)

 public:
  void Start() override;
};

// Activates the target when the watched object comes below Threshold + 1 and deactivates it when it rises
// above Threshold + 5; in between nothing changes.
class HeightSwitch : public MonoBehaviour {
  TRACKWAY_COMPONENT(HeightSwitch, MonoBehaviour)

 public:
  static constexpr float kOnMargin = 1.0f;
  static constexpr float kOffMargin = 5.0f;

  Ref<GameObject> Watched;
  float Threshold = 15.0f;
  Vector3 LastPosition;
  bool On = false;
  Ref<GameObject> Target;

  void Reflect(Fields& f) override;
  void Update() override;

 private:
  void Set(bool v);
};

// The same switch for the holder's first child, playing the holder's sound at each change.
class ChildAudioSwitch : public MonoBehaviour {
  TRACKWAY_COMPONENT(ChildAudioSwitch, MonoBehaviour)

 public:
  Ref<GameObject> Watched;
  float Threshold = 15.0f;
  Vector3 LastPosition;
  bool On = false;
  Ref<GameObject> Holder;
  Ref<AudioSource> Sound;
  Ref<GameObject> FirstChild;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

 private:
  void Set(bool v);
};

// A plain holder of one int.
class IntValue : public MonoBehaviour {
  TRACKWAY_COMPONENT(IntValue, MonoBehaviour)

 public:
  int Value = 0;

  int GetValue() const { return Value; }
  void SetValue(int v) { Value = v; }
  void Reflect(Fields& f) override;
};

// Settings of a scene tool that no component of the game reads.
class TuningValues : public MonoBehaviour {
  TRACKWAY_COMPONENT(TuningValues, MonoBehaviour)

 public:
  std::string Label = "tuning";
  Ref<GameObject> Reference;
  float Scale = 1.0f;
  float Range = 10000.0f;
  float Step = 0.1f;

  void Reflect(Fields& f) override;
};

// Settings of an effects tool that no component of the game reads; its two operations restore defaults.
class EffectSettings : public MonoBehaviour {
  TRACKWAY_COMPONENT(EffectSettings, MonoBehaviour)

 public:
  // Key codes P, O and I.
  int KeyA = 112;
  int KeyB = 111;
  int KeyC = 105;
  Color Tint = Color(1.0f, 1.0f, 1.0f, 1.0f);
  bool FlagA = true;
  bool FlagB = true;
  bool FlagC = true;
  bool FlagD = false;
  float Blend = 0.3f;
  float Fade = 0.25f;
  float Distance = 100.0f;
  float Angle = 30.0f;
  float Rate = 60.0f;
  Vector3 Up = Vector3(0.0f, 1.0f, 0.0f);
  Vector3 Offset;
  Vector3 Velocity;
  std::string Label = "effects";
  std::vector<Ref<GameObject>> Slots = std::vector<Ref<GameObject>>(1);
  float Timer = 0.0f;

  void Reflect(Fields& f) override;
  // Distance and angle back to 100 and 30, two flags cleared and one set.
  void RestoreDefaults();
  // The run-time vectors and timers cleared.
  void ClearRuntime();
};

}  // namespace trackway
