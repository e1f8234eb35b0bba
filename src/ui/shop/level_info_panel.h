#pragma once
// The objective-level info panel of the shop: the objective levels one at a time with their name, picture,
// target, stage, the player's best and rank. A locked level is bought with credits; an unlocked one is played
// or its leaderboard opened.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/image.h"
#include "platform/ui/selectable.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "ui/menu/activity_spinner_wait.h"
#include "ui/shop/count_label.h"

namespace trackway {

struct LevelDefinition;
class TutorialTrigger;

class LevelInfoPanel : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelInfoPanel, MonoBehaviour)

 public:
  // Seconds the activity spinner shows after the leaderboard is asked for.
  static constexpr float kSpinnerSeconds = 1.0f;

  struct Entry {
    std::string levelName;
    int price = 0;
    Ref<Sprite> sprite;

    void Reflect(Fields& f) {
      f("levelName", levelName);
      f("price", price);
      f("sprite", sprite);
    }
  };

  std::vector<Entry> levels;
  Ref<Text> nameText;
  Ref<Text> rankText;
  Ref<Text> bestText;
  Ref<Text> targetText;
  Ref<Text> stageText;
  Ref<Text> bestLabel;
  Ref<Image> levelImage;
  Ref<GameObject> lockedObject;
  Ref<Selectable> buyButton;
  Ref<CountLabel> priceLabel;
  Ref<GameObject> playObject;
  Ref<AudioSource> playSound;
  Ref<Animator> stateAnimator;
  Ref<TutorialTrigger> notEnoughCreditsHint;
  Ref<AudioSource> moveSound;
  Ref<Selectable> previousButton;
  Ref<Selectable> nextButton;
  int levelIndex = 0;

  // Shows the entry at the index (nothing with no entries).
  void Refresh();
  void UpdateArrows();
  void ShowUnlocked(bool unlocked);
  void RefreshRank();
  void Next();
  void Previous();
  // Buys the entry's level with credits: a level already unlocked (or free) is refused without a charge; a
  // short balance shows the hint. The balance is saved before the level's record.
  void Buy();
  void Play();
  void ShowLeaderboard();
  // The entry in view, or null.
  const Entry* Current() const;

  // Refuses the entries' prices below zero (an error line each).
  void Awake() override;
  void OnDisable() override;
  // Scene events: "Next", "Previous", "Buy", "Play", "ShowLeaderboard", "Refresh".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  // The entry's level from the catalogue, or a new one made for the name (with a fresh record).
  std::shared_ptr<LevelDefinition> LevelOf(const Entry& entry) const;
  bool Locked(const Entry& entry, const LevelDefinition& level) const;

  ActivitySpinnerWait spinner_;
};

}  // namespace trackway
