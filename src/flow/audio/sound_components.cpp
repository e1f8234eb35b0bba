/*
 * Turns collider contacts and enable or disable events into sound. EventSoundPlayer compares each
 * event with its one Trigger and plays its sound id through the AudioManager singleton, while the
 * zones react only to the player: one moves to a mixer snapshot, the other plays the source on its
 * own object. A snapshot zone fires once and then waits for ResetState to arm it again.
 */
#include "flow/audio/sound_components.h"

#include <algorithm>

#include "flow/audio/audio_manager.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "track/track_config.h"

namespace trackway {

namespace {

bool IsPlayer(const Collider* other) {
  return other && other->gameObject()->CompareTag(track_config::kPlayerTag);
}

}  // namespace

void EventSoundTrigger::Reflect(Fields& f) {
  f("Kind", Kind);
  f("Tags", Tags);
}

// ---- EventSoundPlayer ----

void EventSoundPlayer::Reflect(Fields& f) {
  Super::Reflect(f);
  f("SoundId", SoundId);
  f("Trigger", Trigger);
}

void EventSoundPlayer::Play() {
  // The cooldown starts even when there is no manager to play the sound.
  Cooldown = kCooldown;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlaySound(SoundId, AudioManager::kEntryValue, AudioManager::kEntryValue);
}

void EventSoundPlayer::Update() {
  if (Cooldown > 0.0f) Cooldown -= Time::deltaTime();
}

void EventSoundPlayer::Check(const std::string& tag, int kind) {
  if (!Trigger || Trigger->Kind != kind) return;
  // Without a tag list any tag passes; a list that is present but empty lets none through.
  if (Trigger->Tags && std::find(Trigger->Tags->begin(), Trigger->Tags->end(), tag) == Trigger->Tags->end())
    return;
  Play();
}

void EventSoundPlayer::OnTriggerEnter(Collider* other) {
  if (other) Check(other->gameObject()->tag(), EventSoundTrigger::kTriggerEnter);
}

void EventSoundPlayer::OnTriggerExit(Collider* other) {
  if (other) Check(other->gameObject()->tag(), EventSoundTrigger::kTriggerExit);
}

void EventSoundPlayer::OnTriggerEnter2D(Collider2D* other) {
  // The 2D callbacks stay silent until the cooldown has run out; the 3D ones play on each matching
  // contact.
  if (other && Cooldown <= 0.0f) Check(other->gameObject()->tag(), EventSoundTrigger::kTriggerEnter);
}

void EventSoundPlayer::OnTriggerExit2D(Collider2D* other) {
  if (other && Cooldown <= 0.0f) Check(other->gameObject()->tag(), EventSoundTrigger::kTriggerExit);
}

void EventSoundPlayer::OnEnable() {
  // Enabling involves no other object, so the tag list plays no part here.
  if (Trigger && Trigger->Kind == EventSoundTrigger::kEnable) Play();
}

void EventSoundPlayer::OnDisable() {
  if (Trigger && Trigger->Kind == EventSoundTrigger::kDisable) Play();
}

// ---- DopplerLevelSetter ----

void DopplerLevelSetter::Reflect(Fields& f) {
  Super::Reflect(f);
  f("DopplerLevel", DopplerLevel);
}

void DopplerLevelSetter::Start() {
  // Reaches the sources present at Start; one added later keeps its own level.
  for (AudioSource* source : GetComponents<AudioSource>()) source->setDopplerLevel(DopplerLevel);
}

// ---- MixerSnapshotZone ----

void MixerSnapshotZone::Reflect(Fields& f) {
  Super::Reflect(f);
  f("GizmoColor", GizmoColor);
  f("Snapshot", Snapshot);
  f("TransitionTime", TransitionTime);
}

void MixerSnapshotZone::Awake() { ZoneCollider = GetComponent<Collider>(); }

void MixerSnapshotZone::OnTriggerEnter(Collider* other) {
  if (!IsPlayer(other)) return;
  if (Snapshot) Snapshot->TransitionTo(TransitionTime);
  // Switched off even when no snapshot is set, so further entries do nothing until a reset.
  if (ZoneCollider) ZoneCollider->setEnabled(false);
}

void MixerSnapshotZone::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  // The zone is armed again whatever keepProgress says; the flag only goes to the base class.
  if (ZoneCollider) ZoneCollider->setEnabled(true);
}

// ---- SoundTriggerZone ----

void SoundTriggerZone::Awake() { ZoneSource = GetComponent<AudioSource>(); }

void SoundTriggerZone::OnTriggerEnter(Collider* other) {
  if (IsPlayer(other) && ZoneSource) ZoneSource->Play();
}

void SoundTriggerZone::ResetState(bool keepProgress) {
  Super::ResetState(keepProgress);
  // Looked up here because Awake keeps only the source.
  if (auto* zone = GetComponent<Collider>()) zone->setEnabled(true);
}

}  // namespace trackway
