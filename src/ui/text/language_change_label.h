#pragma once
// A label that follows language changes: while enabled, each change writes the text of the key made from
// its label name, as it stands (not upper-cased, font unchanged). An empty label name ignores changes.
#include <string>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/ui/text.h"

namespace trackway {

class LanguageChangeLabel : public MonoBehaviour {
  TRACKWAY_COMPONENT(LanguageChangeLabel, MonoBehaviour)

 public:
  Ref<Text> label;
  std::string labelName;

  void OnEnable() override;
  void OnDisable() override { subscription_.reset(); }
  // Writes the label's text in the current language; a key the language lacks leaves the label as it was.
  void OnLanguageChanged();

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("label", label);
    f("labelName", labelName);
  }

 private:
  EventSubscription subscription_;
};

}  // namespace trackway
