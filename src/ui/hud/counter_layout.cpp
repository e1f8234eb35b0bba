/*
 * Chooses between two HUD arrangements by whether the run has continues left. Everything happens
 * once in Start, so a later change in the continues does not alter the layout. Scene references
 * that are not set are skipped.
 */
#include "ui/hud/counter_layout.h"

#include <fmt/format.h>

#include "flow/run/lives_counter.h"
#include "platform/core/transform.h"
#include "platform/ui/text.h"
#include "ui/ui_config.h"

namespace trackway {

namespace {

void SetShown(const Ref<GameObject>& object, bool on) {
  if (object) object->SetActive(on);
}

}  // namespace

void CounterLayout::Reflect(Fields& f) {
  Super::Reflect(f);
  f("offerHiddenGroup", offerHiddenGroup);
  f("offerShownGroup", offerShownGroup);
  f("continuesText", continuesText);
  f("continueButtonGroup", continueButtonGroup);
  f("extraGroup", extraGroup);
  f("offerBehaviour", offerBehaviour);
}

void CounterLayout::Start() {
  Vector3 p = transform()->localPosition();
  LivesCounter* lives = LivesCounter::Instance();
  // A missing LivesCounter counts as no continues, which also guards the use of lives below.
  const bool offered = lives && lives->ContinuesLeft() > 0;
  if (offered && continuesText)
    continuesText->setText(fmt::format(fmt::runtime(ui_config::kContinuesFormat), lives->ContinuesLeft()));
  if (!offered && continuesText) continuesText->gameObject()->SetActive(false);
  SetShown(continueButtonGroup, offered);
  SetShown(offerHiddenGroup, !offered);
  if (offerBehaviour) offerBehaviour->setEnabled(offered);
  SetShown(offerShownGroup, offered);
  // This group is hidden in both arrangements.
  SetShown(extraGroup, false);
  // Only x is replaced; y and z keep their scene values.
  p.x = kLayoutX;
  transform()->setLocalPosition(p);
}

}  // namespace trackway
