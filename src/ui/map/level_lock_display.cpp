/*
 * Decides from the record of one level whether the gate's two objects are shown, and plays the
 * gate's opening and closing. Refresh runs on enabling and again at start; Toggle and Close share
 * the open flag, which tells a first press from a second.
 */
#include "ui/map/level_lock_display.h"

#include "flow/run/level_database.h"
#include "flow/screens/scene_transition.h"
#include "platform/anim/animator.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "ui/results/level_completion.h"
#include "ui/ui_config.h"

namespace trackway {

void LevelLockDisplay::Reflect(Fields& f) {
  Super::Reflect(f);
  f("shownA", shownA);
  f("shownB", shownB);
  f("alwaysShown", alwaysShown);
  f("levelName", levelName);
  f("sceneName", sceneName);
  f("animator", animator);
}

void LevelLockDisplay::Refresh() {
  bool shown = alwaysShown;
  if (!shown)
    if (LevelDatabase* levels = LevelDatabase::Instance()) {
      const LevelDatabase::LevelPtr level = levels->FindLevel(levelName);
      if (level && level->Record && level->Record->Unlocked) {
        const LevelProgressRecord& record = *level->Record;
        // One passed test is enough. The special level has a threshold of its own besides the
        // common one, and a count fraction of 0.5 passes where 0.3 does not.
        shown = (level->Name == ui_config::kSpecialDistanceLevel &&
                 record.BestDistance >= ui_config::kSpecialDistanceThreshold) ||
                record.BestDistance >= ui_config::kDistanceThreshold || CountFraction(record) > kOpenShare;
      }
    }
  if (shownA) shownA->SetActive(shown);
  if (shownB) shownB->SetActive(shown);
}

void LevelLockDisplay::OnEnable() {
  // Without a database even alwaysShown is not applied, and the objects stay as they were.
  if (LevelDatabase::Instance()) Refresh();
}

void LevelLockDisplay::Start() {
  if (LevelDatabase::Instance()) Refresh();
  if (sceneName.empty()) return;
  // Only an object without a parent is destroyed; a nested one of the same name stays.
  if (GameObject* loaded = GameObject::Find(sceneName); loaded && !loaded->transform()->parent())
    Object::Destroy(loaded);
}

void LevelLockDisplay::Toggle() {
  if (!open) {
    if (animator) animator->Play(ui_config::map::kLockOpen, -1, 0.0f);
    open = true;
    return;
  }
  if (animator) animator->Play(ui_config::map::kLockClose, -1, 0.0f);
  if (SceneTransition* transition = SceneTransition::Instance()) transition->Begin(sceneName);
  open = false;
}

void LevelLockDisplay::Close() {
  if (!open) return;
  if (animator) animator->Play(ui_config::map::kLockClose, -1, 0.0f);
  open = false;
}

}  // namespace trackway
