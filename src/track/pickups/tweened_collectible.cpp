/*
 * Keeps a stock of hidden pickup copies and throws them out on request. Start finds the craft and
 * fills Pool through Refill. A scatter message reaches Scatter, which takes copies from the back
 * of Pool, tweens them away and calls Refill again. When a tween completes, OnLanded clears the
 * copy's Hidden flag, while FixedUpdate keeps the position that the flights aim at.
 */
#include "track/pickups/tweened_collectible.h"

#include <algorithm>

#include "flow/craft/craft_controller.h"
#include "flow/run/game_state.h"
#include "flow/run/run_stats.h"
#include "platform/core/fields.h"
#include "platform/core/transform.h"
#include "platform/math/random.h"
#include "platform/render/renderer.h"
#include "platform/tween/tween_manager.h"
#include "platform/tween/tween_parms.h"
#include "platform/tween/tween_property.h"
#include "track/pickups/pickup.h"

namespace trackway {

void TweenedCollectible::Reflect(Fields& f) {
  Super::Reflect(f);
  f("Prefab", Prefab);
}

void TweenedCollectible::Start() {
  // Must come before Refill, which makes no copies without a craft.
  Craft = Object::FindObjectOfType<CraftController>();
  Pool.clear();
  Pool.reserve(kPoolSize);
  Refill();
}

void TweenedCollectible::Refill() {
  if (!Prefab || !Craft) return;
  // Null entries go first so that the size counts usable copies: with 3 null entries among 10, the
  // loop makes 3 new ones.
  std::erase_if(Pool, [](const Ref<GameObject>& r) { return !r; });
  while (static_cast<int>(Pool.size()) < kPoolSize) {
    GameObject* copy = Object::Instantiate(Prefab.get());
    copy->transform()->SetParent(Craft->transform(), false);
    copy->transform()->setLocalPosition(Vector3::zero());
    copy->transform()->setLocalScale(Prefab->transform()->localScale());
    if (auto* pickup = copy->GetComponent<Pickup>()) {
      if (pickup->Shadow)
        if (auto* r = pickup->Shadow->GetComponent<Renderer>()) r->setEnabled(true);
      pickup->Hidden = true;
      pickup->SpawnedAtRunTime = true;
    }
    copy->SetActive(false);
    Pool.push_back(copy);
  }
}

void TweenedCollectible::FixedUpdate() {
  const GameState* state = GameState::Instance();
  if (Craft && state && state->State == GameState::kRunning)
    LastCraftPosition = Craft->transform()->position();
}

void TweenedCollectible::Scatter(bool single) {
  if (!Craft) return;
  const RunStats* stats = RunStats::Instance();
  // An item count of 25 sends 10 copies and a count of 3 sends 3; without RunStats only a single
  // scatter sends anything.
  const int items = stats ? std::min(stats->ItemCount(), kPoolSize) : 0;
  const int count = single ? 1 : items;
  GameState* state = GameState::Instance();
  const Transform* craft = Craft->transform();
  for (int i = 0; i < count && !Pool.empty(); ++i) {
    GameObject* copy = Pool.back().get();
    Pool.pop_back();
    if (!copy) continue;
    // Leaves the craft but keeps the world position, so the copy starts at the craft and no longer
    // moves with it.
    copy->transform()->SetParent(state ? state->transform() : nullptr, true);
    const Vector3 p = copy->transform()->position();
    // With the copy at z 50 and the last craft position straight behind at z 48, the direction is
    // -1 along z and g.z is 40.
    const Vector3 g = p + (LastCraftPosition - p).normalized() * kFlightDistance;
    const Vector3 end{g.x + craft->right().x * Random::Range(-kSideSpread, kSideSpread),
                      g.y + craft->up().y * kLift, g.z + Random::Range(-kDepthSpread, kDepthSpread)};
    TweenParms parms;
    parms.Prop(tween_property::kPosition, end)
        .SetUpdateType(UpdateType::TimeScaleIndependentUpdate)
        .SetEase(EaseType::EaseOutBack)
        .OnComplete(copy, [copy] { OnLanded(copy); });
    TweenManager::To(copy->transform(), kFlightTime, parms);
    copy->SetActive(true);
  }
  Refill();
}

bool TweenedCollectible::OnMessage(const std::string& name, const std::any& arg) {
  if (name != kScatterMessage) return Super::OnMessage(name, arg);
  // The pointer form of any_cast gives null for an empty or non-bool argument, which then scatters
  // by item count.
  const bool* single = std::any_cast<bool>(&arg);
  Scatter(single && *single);
  return true;
}

void TweenedCollectible::OnLanded(GameObject* copy) {
  if (!copy) return;
  if (auto* pickup = copy->GetComponent<Pickup>()) pickup->Hidden = false;
}

}  // namespace trackway
