#pragma once
// Lays a level group's nodes along the map spline: one node per level of the group, each in the middle of
// its slot (its prefab's length along z plus the gap), wired to the next with a stretched connector. It marks
// the level last played (or the last open one) as the map's current level and tells the scroller how far the
// player may scroll: up to just before the first distance level that is not yet done. It builds once per
// start, and again when the spline changes while it follows the spline.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class LevelDatabase;
class LevelMapNode;
class MapScroller;
class SplineGroup;
class TrackSpline;
class Transform;
struct LevelDefinition;

class LevelPathBuilder : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelPathBuilder, MonoBehaviour)

 public:
  using LevelPtr = std::shared_ptr<LevelDefinition>;
  // The prefab of ordinary levels, and of distance levels.
  static constexpr int kOrdinaryPrefab = 0;
  static constexpr int kDistancePrefab = 1;
  // Rebuilds caused by spline changes are this far apart in real time at least.
  static constexpr float kRefreshInterval = 0.01f;

  Ref<LevelDatabase> levelDatabase;
  int group = 0;
  Ref<TrackSpline> spline;
  std::vector<Ref<GameObject>> nodePrefabs;
  float gap = 0.0f;
  float startOffset = 0.0f;
  bool followSplineChanges = true;
  LevelPtr currentLevel;
  Ref<Transform> holder;
  float lastEditRefresh = -1.0f;
  bool limitFromProgress = true;
  Vector3 selectedPosition;
  bool started = false;
  bool built = false;
  bool lockedSeen = false;

  // The first node whose level has the name, else none.
  LevelMapNode* FindNode(const std::string& levelName) const;
  // False (with a log line) before the first build, or without a node for the level; else the node plays
  // its unlock, selectedPosition becomes its position, true.
  bool SelectNode(const LevelPtr& level);
  // Sets every node up again with its level, index and position (only after start).
  void SetupAllNodes();
  // The scroll limit from the first distance level not yet done; the default limit without one.
  void UpdateScrollLimit();
  void TakeNode(LevelMapNode* node);
  int NodeCount() const;
  TrackSpline* Spline() const { return spline.get(); }
  std::vector<LevelMapNode*> Nodes() const;
  // Lays the nodes out again: the children (with their descendants) go first.
  void Build();

  void OnEnable() override;
  void Start() override;
  void OnDisable() override;
  void Reflect(Fields& f) override;

 private:
  void Begin();
  void OnSplineChanged();
  MapScroller* Scroller() const;
  LevelDatabase* Database() const;
  // Whether the level holds the map back during a build: a distance level not done whose next level is
  // missing or still locked.
  bool IsFrontier(const LevelDefinition& level) const;
  float SlotLength(GameObject* prefab) const;

  EventSubscription splineChanged_;
  bool building_ = false;
};

}  // namespace trackway
