#pragma once
// Small labels of the menus and levels: the objective label of a level (its goal, target, completion bonus
// and stage), the two numbered map labels (a localised text followed by 1 or 2; the toggle label's badge
// goes once the second group is open), and a notice shown until it is closed once.
#include "platform/core/coroutine.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/text.h"

namespace trackway {

class LevelGoalLabel : public MonoBehaviour {
  TRACKWAY_COMPONENT(LevelGoalLabel, MonoBehaviour)

 public:
  // The completion bonus: this per stage, plus this.
  static constexpr int kBonusPerStage = 1000;

  Ref<Text> targetText;
  Ref<Text> goalLabel;
  Ref<Text> bonusText;
  Ref<Text> stageText;

  void Start() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("targetText", targetText);
    f("goalLabel", goalLabel);
    f("bonusText", bonusText);
    f("stageText", stageText);
  }
};

class NumberedToggleLabel : public MonoBehaviour {
  TRACKWAY_COMPONENT(NumberedToggleLabel, MonoBehaviour)

 public:
  static constexpr float kBadgeSeconds = 1.0f;

  Ref<GameObject> badge;
  Ref<Text> label;
  Ref<Behaviour> badgeEffect;

  // With the second group open: animated with the badge shown, its effect plays and the badge goes a moment
  // later; otherwise it goes at once.
  void Refresh(bool animate);
  // The label: its text and 1 when first, else 2.
  void SetNumber(bool first);

  void Start() override { Refresh(false); }
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("badge", badge);
    f("label", label);
    f("badgeEffect", badgeEffect);
  }

 private:
  Coroutine HideBadge(float seconds);
};

class NumberedModeLabel : public MonoBehaviour {
  TRACKWAY_COMPONENT(NumberedModeLabel, MonoBehaviour)

 public:
  Ref<Text> label;

  // The label: its text and 2 when second, else 1.
  void SetNumber(bool second);
  void SetLabelEnabled(bool enabled) {
    if (label) label->setEnabled(enabled);
  }

  void Start() override;
  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("label", label);
  }
};

class SavedFlagNotice : public MonoBehaviour {
  TRACKWAY_COMPONENT(SavedFlagNotice, MonoBehaviour)

 public:
  void Start() override;
  // Saves the closed mark and hides the notice.
  void Close();
  // Scene events: "Close".
  bool OnMessage(const std::string& name, const std::any& arg) override;
};

}  // namespace trackway
