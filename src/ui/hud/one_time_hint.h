#pragma once
// A hint shown once per install: its pages are the tutorial triggers below it, shown one after another on
// the message screen (each next page once the screen has closed the one before). The player preference under
// prefsKey marks it seen as soon as it is armed, so a hint interrupted by quitting does not come again.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "ui/hud/tutorial_trigger.h"

namespace trackway {

class OneTimeHint : public MonoBehaviour {
  TRACKWAY_COMPONENT(OneTimeHint, MonoBehaviour)

 public:
  static constexpr float kPageGap = 0.01f;

  std::string prefsKey;
  std::vector<Ref<TutorialTrigger>> pages;
  int pageIndex = 0;
  float pageTimer = -1.0f;
  bool alreadySeen = false;
  bool active = false;
  std::shared_ptr<TutorialTrigger::Message> message;

  void Reflect(Fields& f) override;

  // True while the hint shows; else arms a hint not seen before that has pages (its first page after delay
  // seconds), marks it seen and answers true; false for a seen hint or one without pages.
  bool ShouldShow(float delay);

  void Start() override;
  void Update() override;
};

}  // namespace trackway
