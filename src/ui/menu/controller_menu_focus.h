#pragma once
// The controller's focus on the level map's off-path items: a push up or down from the path picks the
// nearest reachable item above or below (a price tag, a timed pickup or a level's lock display), submit buys
// or toggles it, and a push the other way goes back to the node it left from.
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class LevelLockDisplay;
class LevelMapMenu;
class LevelMapNode;
class PriceTag;

class ControllerMenuFocus : public MonoBehaviour {
  TRACKWAY_COMPONENT(ControllerMenuFocus, MonoBehaviour)

 public:
  // Directions of a search.
  static constexpr int kUp = 0;
  static constexpr int kDown = 1;
  // Only items nearer than this are reached; the search starts from this distance.
  static constexpr float kReach = 47.0f;
  static constexpr float kFar = 9999.0f;

  struct Candidate {
    Ref<GameObject> mapItem;
    bool above = false;

    void Reflect(Fields& f) {
      f("mapItem", mapItem);
      f("above", above);
    }
  };

  std::vector<Candidate> candidates;
  Ref<PriceTag> focusedTag;
  Ref<LevelLockDisplay> focusedLock;
  Ref<LevelMapNode> returnNode;
  // The candidate under focus (its index in candidates, -1 for none).
  int currentCandidate = -1;
  bool isLast = false;

  // Searches in the direction from the point; with an item under focus, a push the other way returns to the
  // node. Returns whether something changed.
  bool FindNearestSelectable(int direction, const Vector3& from);
  bool Submit();
  void Leave();
  bool IsFocused() const { return focusedTag || focusedLock; }
  void Clear();

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("candidates", candidates);
  }

 private:
  LevelMapMenu* Map() const;
  bool Counts(const Candidate& candidate, int direction) const;
  bool LeaveRule(int direction);
  void FocusReturnNode();
};

}  // namespace trackway
