#pragma once
// The layout of a level group's nodes along the level map, as the level map and the cloud sync use it: the
// setup of every node again and the scroll limit from progress, which stops before the first distance level
// of the group that is not yet done (its best distance below its threshold), or at kNoFrontierScrollLimit
// of the path when there is none.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class LevelPathBuilder : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelPathBuilder, MonoBehaviour)

 public:
  int group = 0;
  bool limitFromProgress = true;
  // The level whose node limits the scroll ("" when the limit is scrollLimit).
  std::string limitLevel;
  float scrollLimit = 1.0f;

  // Sets every node up again with its level; this form lays out no nodes, so nothing changes.
  void SetupAllNodes() {}
  void UpdateScrollLimit();

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("group", group);
    f("limitFromProgress", limitFromProgress);
  }
};

}  // namespace trackway
