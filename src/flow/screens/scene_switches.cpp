/*
 * Switches scene objects, or targets they name, on and off from start-up conditions, a countdown
 * or a watched height. The components do not call one another; the flow manager, level database
 * and device settings are looked up when needed and tested for null, and without device settings
 * the quality components leave their objects as they are. Start takes the one-time decisions,
 * while Update handles what changes with time or position.
 */
#include "flow/screens/scene_switches.h"

#include "flow/device_settings.h"
#include "flow/flow_config.h"
#include "flow/run/level_database.h"
#include "flow/screens/game_flow_manager.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace trackway {

// ---- PersistentObject, FlashOnEnable, FlowSceneBootstrap ----

void PersistentObject::Awake() {
  SetInstance(this);
  Object::DontDestroyOnLoad(gameObject());
}

void FlashOnEnable::OnEnable() {
  if (GameFlowManager* flow = GameFlowManager::Instance()) flow->FlashTransition(kFlashSeconds);
}

void FlashOnEnable::Start() { setEnabled(false); }

void FlowSceneBootstrap::Start() {
  // Additive loading keeps the scene that is already open. With a manager present nothing is
  // loaded, so the main scene does not come in a second time.
  if (!GameFlowManager::Instance())
    SceneManager::LoadScene(flow_config::kBootstrapScene, LoadSceneMode::Additive);
}

// ---- quality ----

void QualityMaterialSwitch::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Target", Target);
  f("AltMaterial", AltMaterial);
}

void QualityMaterialSwitch::Start() {
  DeviceSettings* device = DeviceSettings::Instance();
  if (!device || !device->AltMaterials() || !Target) return;
  // Without a replacement the whole target object is hidden, and the early return leaves the
  // animation on this object running.
  if (!AltMaterial) {
    Target->gameObject()->SetActive(false);
    return;
  }
  Target->setSharedMaterial(AltMaterial.get());
  // The material animation on this object belongs to the replaced material.
  if (auto* animation = GetComponent<Animation>()) animation->setEnabled(false);
}

void QualityObjectToggle::Reflect(Fields& f) {
  Super::Reflect(f);
  f("RequiredSet", RequiredSet);
  f("ActiveForSetTwo", ActiveForSetTwo);
  f("ForceHide", ForceHide);
}

void QualityObjectToggle::Start() {
  LevelDatabase* levels = LevelDatabase::Instance();
  DeviceSettings* device = DeviceSettings::Instance();
  if (!levels || !device) return;
  LevelDatabase::LevelPtr level = levels->CurrentLevel();
  // With no current level, the entry is looked up by the active scene's name, or by an empty name
  // when there is no active scene.
  if (!level) {
    Scene* active = SceneManager::GetActiveScene();
    level = levels->FindLevel(active ? active->name() : std::string());
  }
  // A scene without a level entry has the effects set of a fresh entry.
  const int effectsSet = level ? level->EffectsSet : LevelDefinition().EffectsSet;
  // One failed condition is enough to hide the object: RequiredSet 2 in a level whose EffectsSet
  // is 1 deactivates it even with image effects on.
  if (!device->ImageEffects() || ForceHide || effectsSet != RequiredSet) gameObject()->SetActive(false);
}

void QualityObjectToggle::Update() {
  DeviceSettings* device = DeviceSettings::Instance();
  // This reads the device flag and RequiredSet but not the level, whose match was settled in
  // Start.
  if (device && device->ImageEffects() && RequiredSet == kSetTwo) gameObject()->SetActive(ActiveForSetTwo);
}

// ---- lifetime ----

void DestroyWhenMissing::Start() {
  if (!GetComponent<Animator>()) Object::Destroy(gameObject());
}

// Left is not passed on, because Start derives it from Delay.
void AutoDisable::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Delay", Delay);
}

void AutoDisable::Start() { Left = Delay; }

void AutoDisable::Update() {
  // Ends the countdown for good once Left has run out, so an object activated again later stays
  // active. A Delay of zero or less never gets past this line and leaves the object active.
  if (Left <= 0.0f) return;
  Left -= Time::deltaTime();
  if (Left <= 0.0f) gameObject()->SetActive(false);
}

void ActiveOnStart::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Active", Active);
}

void ActiveOnStart::Start() { gameObject()->SetActive(Active); }

void PlayOnAwakeEnabler::Start() {
  // This sets the flag but does not itself call Play.
  if (auto* source = GetComponent<AudioSource>()) source->setPlayOnAwake(true);
}

// ---- height switches ----

void HeightSwitch::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Watched", Watched);
  f("Threshold", Threshold);
  f("Target", Target);
}

void HeightSwitch::Set(bool v) {
  if (Target) Target->SetActive(v);
  // The state is recorded even without a Target, so a target assigned later waits for the next
  // switch.
  On = v;
}

void HeightSwitch::Update() {
  if (!Watched) return;
  LastPosition = Watched->transform()->position();
  const float y = LastPosition.y;
  // The gap between the two margins stops flicker near the limit. With Threshold 15 the target
  // goes on below 16 and off above 20; at 18 it keeps its state.
  if (y < Threshold + kOnMargin && !On) Set(true);
  // There is no test of On here, so a target that was active from the outset is also hidden when
  // the watched object begins above the upper limit.
  if (y > Threshold + kOffMargin) Set(false);
}

void ChildAudioSwitch::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Watched", Watched);
  f("Threshold", Threshold);
  f("Holder", Holder);
}

void ChildAudioSwitch::Start() {
  if (!Holder) return;
  Transform* holder = Holder->transform();
  // The child is captured once; children added to the holder later are not picked up.
  FirstChild = holder->childCount() > 0 ? holder->GetChild(0)->gameObject() : nullptr;
  Sound = Holder->GetComponent<AudioSource>();
}

void ChildAudioSwitch::Set(bool v) {
  if (Sound) Sound->Play();
  if (FirstChild) FirstChild->SetActive(v);
  On = v;
}

void ChildAudioSwitch::Update() {
  if (!Watched) return;
  LastPosition = Watched->transform()->position();
  const float y = LastPosition.y;
  // Both branches test On because Set plays the sound, which would otherwise start again on each
  // frame beyond a limit. A watched object that begins above the upper limit therefore causes no
  // sound and leaves the child as it was.
  if (y < Threshold + HeightSwitch::kOnMargin && !On)
    Set(true);
  else if (y > Threshold + HeightSwitch::kOffMargin && On)
    Set(false);
}

// ---- data holders ----

void IntValue::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Value", Value);
}

void TuningValues::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Label", Label);
  f("Reference", Reference);
  f("Scale", Scale);
  f("Range", Range);
  f("Step", Step);
}

// Offset, Velocity and Timer are left out; they are the run-time values that ClearRuntime resets.
void EffectSettings::Reflect(Fields& f) {
  Super::Reflect(f);
  f("KeyA", KeyA);
  f("KeyB", KeyB);
  f("KeyC", KeyC);
  f("Tint", Tint);
  f("FlagA", FlagA);
  f("FlagB", FlagB);
  f("FlagC", FlagC);
  f("FlagD", FlagD);
  f("Blend", Blend);
  f("Fade", Fade);
  f("Distance", Distance);
  f("Angle", Angle);
  f("Rate", Rate);
  f("Up", Up);
  f("Label", Label);
  f("Slots", Slots);
}

// Distance and Angle return to their initial values, but the three flags end up opposite to
// theirs. FlagC and the remaining settings are untouched.
void EffectSettings::RestoreDefaults() {
  Distance = 100.0f;
  Angle = 30.0f;
  FlagA = false;
  FlagB = false;
  FlagD = true;
}

void EffectSettings::ClearRuntime() {
  Offset = Vector3();
  Velocity = Vector3();
  Timer = 0.0f;
}

}  // namespace trackway
