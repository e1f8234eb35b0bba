/*
 * Rebuilds the map's row of nodes by clearing the holder's children and instantiating one prefab
 * per level at a running distance along the spline. Begin, reached from Start and on later
 * enables, subscribes to spline changes and does the first build once in play mode; after that
 * OnSplineChanged triggers rebuilds. Nodes are looked up in the hierarchy on each request, so node
 * pointers from before a Build must not be kept. The scroller comes from the LevelMapMenu among
 * the parents and is told how far the player's progress reaches.
 */
#include "ui/map/level_path_builder.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>

#include "flow/flow_config.h"
#include "flow/run/game_state.h"
#include "flow/run/level_database.h"
#include "platform/core/application.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/math/bounds.h"
#include "platform/physics/collider.h"
#include "platform/spline/track_spline.h"
#include "ui/map/level_map_menu.h"
#include "ui/map/level_map_node.h"
#include "ui/map/map_scroller.h"
#include "ui/map/node_connector.h"
#include "ui/results/level_completion.h"
#include "ui/ui_config.h"

namespace trackway {

void LevelPathBuilder::Reflect(Fields& f) {
  Super::Reflect(f);
  f("levelDatabase", levelDatabase);
  f("group", group);
  f("spline", spline);
  f("nodePrefabs", nodePrefabs);
  f("gap", gap);
  f("startOffset", startOffset);
  f("followSplineChanges", followSplineChanges);
  f("limitFromProgress", limitFromProgress);
}

LevelDatabase* LevelPathBuilder::Database() const {
  return levelDatabase ? levelDatabase.get() : LevelDatabase::Instance();
}

MapScroller* LevelPathBuilder::Scroller() const {
  LevelMapMenu* menu = GetComponentInParent<LevelMapMenu>();
  return menu ? menu->scroller.get() : nullptr;
}

// An enable before the first build does nothing, as Start takes care of it; later ones restore the
// subscription that OnDisable dropped, without building again.
void LevelPathBuilder::OnEnable() {
  if (started) Begin();
}

void LevelPathBuilder::Start() { Begin(); }

void LevelPathBuilder::Begin() {
  if (!holder) holder = transform();
  if (!spline || !spline->isInitialized()) return;
  splineChanged_.reset();
  if (followSplineChanges) splineChanged_ = spline->changed().Subscribe([this] { OnSplineChanged(); });
  if (Application::isPlaying() && !started) {
    started = true;
    Build();
  }
}

void LevelPathBuilder::OnDisable() { splineChanged_.reset(); }

void LevelPathBuilder::OnSplineChanged() {
  const float now = Time::realtimeSinceStartup();
  // A negative lastEditRefresh means no refresh yet, so the first change passes. After one at
  // 5.000 s, a change at 5.005 s is dropped and one at 5.020 s builds.
  if (lastEditRefresh >= 0.0f && now - lastEditRefresh <= kRefreshInterval) return;
  lastEditRefresh = now;
  Build();
}

float LevelPathBuilder::SlotLength(GameObject* prefab) const {
  // The box starts as a point at the prefab's position, so that point always counts: colliders
  // from z 1 to 5 around a prefab at 0 give 5, and no colliders give 0.
  Bounds box(prefab->transform()->position(), Vector3::zero());
  for (Collider* collider : prefab->GetComponentsInChildren<Collider>(true)) {
    const Bounds b = collider->bounds();
    box.Encapsulate(b.min());
    box.Encapsulate(b.max());
  }
  return box.size().z;
}

bool LevelPathBuilder::IsFrontier(const LevelDefinition& level) const {
  if (!level.DistanceLevel || !level.Record) return false;
  LevelDatabase* levels = Database();
  const LevelPtr next = levels ? levels->NextLevelInGroup(level.Name, group) : nullptr;
  const bool nextOpen = next && next->Record && next->Record->Unlocked;
  return !nextOpen && level.Record->BestDistance < DistanceThreshold(level.Name);
}

void LevelPathBuilder::Build() {
  // building_ turns away a change event raised during the build, which would otherwise start a
  // second one inside it.
  if (building_ || !spline || !spline->isInitialized()) return;
  building_ = true;
  if (!holder) holder = transform();
  if (spline->length() == 0.0f) spline->Refresh();

  std::vector<GameObject*> prefabs;
  // Empty entries are left out, so the prefab indices apply to the shortened list; slots runs
  // parallel to it.
  for (const Ref<GameObject>& prefab : nodePrefabs)
    if (prefab) prefabs.push_back(prefab.get());
  std::vector<float> slots;
  for (GameObject* prefab : prefabs) slots.push_back(SlotLength(prefab));

  // Runs backwards because each immediate removal shifts the children after it.
  for (int i = holder->childCount() - 1; i >= 0; --i)
    Object::DestroyImmediate(holder->GetChild(i)->gameObject());
  if (prefabs.empty()) {
    building_ = false;
    return;
  }

  std::string last;
  // An unreadable save only costs the last level: the name stays empty and the last open level is
  // used instead.
  try {
    if (GameState::SaveExists(flow_config::kLastLevelKey))
      last = GameState::Load<std::string>(flow_config::kLastLevelKey);
  } catch (const std::exception& e) {
    Debug::LogWarning(fmt::format("level path: the saved last level cannot be read ({})", e.what()));
  }
  if (last == ui_config::map::kNoLastLevel) last.clear();

  LevelDatabase* levels = Database();
  const std::vector<LevelPtr> groupLevels = levels ? levels->LevelsOfGroup(group) : std::vector<LevelPtr>();
  MapScroller* scroller = Scroller();
  bool frontierFound = false;
  lockedSeen = false;
  float d = startOffset;
  NodeConnector* previous = nullptr;
  for (size_t i = 0; i < groupLevels.size(); ++i) {
    const LevelPtr& level = groupLevels[i];
    if (!level) continue;
    if (!level->Record || !level->Record->Unlocked) lockedSeen = true;
    // The clamp lets a single prefab serve both kinds of level.
    const size_t k =
        std::min<size_t>(level->DistanceLevel ? kDistancePrefab : kOrdinaryPrefab, prefabs.size() - 1);
    // Centres the node in its slot: with an offset of 2, a slot of 8 and a gap of 1, the first
    // sits at 6, and d moves to 11 for the next.
    const float f = spline->FractionAt(d + slots[k] * 0.5f);
    GameObject* made = Object::Instantiate(prefabs[k], holder.get(), false);
    made->SetActive(true);
    made->setName(fmt::format(fmt::runtime(ui_config::map::kNodeNameFormatOfPath), i, level->DisplayName));
    const Vector3 at = spline->PositionAt(f);
    made->transform()->setPosition(at);
    made->transform()->setRotation(spline->OrientationAt(f) * prefabs[k]->transform()->rotation());

    NodeConnector* connector = made->GetComponentInChildren<NodeConnector>(true);
    if (previous && connector) previous->StretchTo(connector->transform()->position());
    if (i + 1 == groupLevels.size() && connector) connector->gameObject()->SetActive(false);
    previous = connector;

    if (Application::isPlaying()) {
      if (LevelMapNode* node = made->GetComponentInChildren<LevelMapNode>(true))
        node->Setup(level, static_cast<int>(i) + 1, at.x, at.y, at.z);
      if (!frontierFound && IsFrontier(*level)) {
        if (scroller) scroller->SetFromPoint(at);
        frontierFound = true;
      }
    }
    // Without a saved name each open level overwrites the one before until a locked one is met:
    // for open, open, locked the second stays. If nothing matches, the earlier choice is kept.
    if (level->Name == last || (last.empty() && !lockedSeen)) {
      selectedPosition = at;
      currentLevel = level;
    }
    d += slots[k] + gap;
  }
  built = true;
  building_ = false;
}

std::vector<LevelMapNode*> LevelPathBuilder::Nodes() const {
  const Transform* root = holder ? holder.get() : transform();
  return root->gameObject()->GetComponentsInChildren<LevelMapNode>(true);
}

int LevelPathBuilder::NodeCount() const { return holder ? holder->childCount() : transform()->childCount(); }

LevelMapNode* LevelPathBuilder::FindNode(const std::string& levelName) const {
  for (LevelMapNode* node : Nodes())
    if (node->level && node->level->Name == levelName) return node;
  return nullptr;
}

bool LevelPathBuilder::SelectNode(const LevelPtr& level) {
  if (!built) {
    Debug::Log("level path: no node can be selected before the nodes are laid out");
    return false;
  }
  LevelMapNode* node = level ? FindNode(level->Name) : nullptr;
  if (!node) return false;
  node->PlayUnlock();
  selectedPosition = node->position;
  return true;
}

void LevelPathBuilder::SetupAllNodes() {
  if (!started) return;
  for (LevelMapNode* node : Nodes()) node->Refresh();
}

void LevelPathBuilder::UpdateScrollLimit() {
  if (!limitFromProgress) return;
  MapScroller* scroller = Scroller();
  for (LevelMapNode* node : Nodes()) {
    const LevelPtr& level = node->level;
    if (!level || !level->DistanceLevel || !level->Record) continue;
    // Unlike IsFrontier this does not ask whether the next level is open. The first match ends the
    // search, so it relies on Nodes() following the path order.
    if (level->Record->BestDistance < DistanceThreshold(level->Name)) {
      if (scroller) scroller->SetFromPoint(node->position);
      return;
    }
  }
  if (scroller) scroller->ResetScrollLimit();
}

void LevelPathBuilder::TakeNode(LevelMapNode* node) {
  if (!node) return;
  selectedPosition = node->position;
  currentLevel = node->level;
}

}  // namespace trackway
