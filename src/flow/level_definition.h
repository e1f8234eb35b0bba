#pragma once
// One level of the catalogue: the fields read so far by the game state (name, leader, kind flags).
#include <string>

#include "platform/core/fields.h"

namespace trackway {

struct LevelDefinition {
  std::string Name;
  std::string DisplayName;
  std::string AvatarName;
  std::string AvatarModel;
  int Kind = 0;
  bool DistanceLevel = false;
  bool ObjectiveLevel = false;

  void Reflect(Fields& f) {
    f("Name", Name);
    f("DisplayName", DisplayName);
    f("AvatarName", AvatarName);
    f("AvatarModel", AvatarModel);
    f("Kind", Kind);
    f("DistanceLevel", DistanceLevel);
    f("ObjectiveLevel", ObjectiveLevel);
  }
};

}  // namespace trackway
