/*
 * Switches a medal between its won and open looks by activating one object and deactivating the
 * other; each reference may be empty and is tested before use.
 */
#include "ui/results/medal_entry.h"

#include <fmt/format.h>

#include "platform/audio/audio_source.h"
#include "platform/ui/text_mesh.h"
#include "ui/ui_config.h"

namespace trackway {

void MedalEntry::Reflect(Fields& f) {
  f("reachedObject", reachedObject);
  f("valueObject", valueObject);
  f("valueText", valueText);
}

void MedalEntry::ShowReached(bool playSound) const {
  if (reachedObject) reachedObject->SetActive(true);
  if (valueObject) valueObject->SetActive(false);
  // The source is looked up on the reached object, which has been activated by now; without one
  // the medal shows silently.
  if (playSound && reachedObject)
    if (auto* sound = reachedObject->GetComponent<AudioSource>()) sound->Play();
}

void MedalEntry::ShowThreshold(int value) const {
  if (reachedObject) reachedObject->SetActive(false);
  if (valueObject) valueObject->SetActive(true);
  if (valueText) valueText->setText(fmt::format(fmt::runtime(ui_config::kTallyValueFormat), value));
}

}  // namespace trackway
