#pragma once
// One level of the catalogue, as the catalogue's scene data lists it: its name (also its scene's name and the
// name of the scene's root object), what it shows, its kind (the group on the main list, the objective type
// LevelKind on the objective list, kBuiltinKind for the built-in levels), its flags and its progress record.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "progress/level_progress_record.h"

namespace trackway {

// One per-level entry handed to the record displays of the menus: a target object, a kind and a value.
struct LevelExtraEntry {
  Ref<GameObject> target;
  int kind = 0;
  float value = 0.0f;

  void Reflect(Fields& f) {
    f("target", target);
    f("kind", kind);
    f("value", value);
  }
};

struct LevelDefinition {
  std::string Name;
  // Shown name; objective levels take their Name at load.
  std::string DisplayName;
  std::vector<LevelExtraEntry> ExtraEntries;
  // Not empty: the level has a recorded leader.
  std::string AvatarName;
  // Resource name of the leader's model; empty means the default.
  std::string AvatarModel;
  // Kind on the objective list, and of the built-in levels (the main list uses the group number 0, 1, ...).
  enum LevelKind : int {
    kBuiltinKind = -1,
    kItemObjective = 0,      // the target counts items
    kDistanceObjective = 1,  // the target is a distance
    kItemObjectiveB = 2,
    kDistanceObjectiveB = 3,
  };
  int Kind = 0;
  // Copied into a new record's Stage.
  uint8_t Value = 0;
  // The leader's lead in seconds.
  float AvatarLead = 0.0f;
  // A crash ends the run; the score is the distance.
  bool DistanceLevel = false;
  // Set at load for every entry of the objective list.
  bool ObjectiveLevel = false;
  // The level's progress; made or loaded by the catalogue (not scene data).
  std::shared_ptr<LevelProgressRecord> Record;
  // What the level map compares with the player's count to open the level.
  int UnlockCost = 0;
  // The scene-quality object set of the level.
  int EffectsSet = 0;
  // The music track played from the level load on.
  int MusicTrack = 0;

  void Reflect(Fields& f) {
    f("Name", Name);
    f("DisplayName", DisplayName);
    f("ExtraEntries", ExtraEntries);
    f("AvatarName", AvatarName);
    f("AvatarModel", AvatarModel);
    f("Kind", Kind);
    f("Value", Value);
    f("AvatarLead", AvatarLead);
    f("DistanceLevel", DistanceLevel);
    f("ObjectiveLevel", ObjectiveLevel);
    f("UnlockCost", UnlockCost);
    f("EffectsSet", EffectsSet);
    f("MusicTrack", MusicTrack);
  }
};

// Lists of shared entries in scene data: each element is an object read into a new entry (an absent or null
// element stays null). The catalogue shares its entries with the current-level slot and the run statistics.
template <Reflectable T>
struct FieldCodec<std::shared_ptr<T>> {
  static void Read(const Json& j, std::shared_ptr<T>& v, Fields& f) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    auto out = std::make_shared<T>();
    FieldCodec<T>::Read(j, *out, f);
    v = std::move(out);
  }
  static Json Write(const std::shared_ptr<T>& v, Fields& f) {
    return v ? FieldCodec<T>::Write(*v, f) : Json();
  }
};

}  // namespace trackway
