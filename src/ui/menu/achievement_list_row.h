#pragma once
// One row of the achievements list: title, description (with the target for targets above 1), and either the
// completed text on the unlocked colour or the progress bar with its percentage; locked rows at even indices
// take the even-row colour.
#include <string>

#include "platform/core/component.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"
#include "platform/ui/graphic.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace trackway {

class Achievement;

class AchievementListRow : public MonoBehaviour {
  TRACKWAY_COMPONENT(AchievementListRow, MonoBehaviour)

 public:
  std::string AchievementId;
  Ref<Text> TitleText;
  Ref<Text> DescriptionText;
  Ref<Text> PercentText;
  Ref<Graphic> Background;
  Color UnlockedColour;
  Color EvenRowColour;
  Ref<Behaviour> ProgressFrame;
  Ref<Image> ProgressFill;

  // Fills the row; index is its position in the list, or -1 for a refresh that keeps the colours.
  void Show(const Achievement& achievement, int index);

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("AchievementId", AchievementId);
    f("TitleText", TitleText);
    f("DescriptionText", DescriptionText);
    f("PercentText", PercentText);
    f("Background", Background);
    f("UnlockedColour", UnlockedColour);
    f("EvenRowColour", EvenRowColour);
    f("ProgressFrame", ProgressFrame);
    f("ProgressFill", ProgressFill);
  }
};

}  // namespace trackway
