#pragma once
// Components that localise the texts below them by their object names (the name is the key).
#include <string>

#include "platform/core/event.h"
#include "platform/core/fields.h"
#include "platform/l10n/localized_component.h"

namespace trackway {

// At start, every UI text below it (inactive ones too) whose name starts with one of the two key prefixes.
class PrefixTextLocalizer : public LocalizedComponent {
  TRACKWAY_COMPONENT(PrefixTextLocalizer, LocalizedComponent)

 public:
  void Start() override;
};

// At start and after every language change: every UI text below it (inactive ones too) whose name starts
// with its own prefix or the shared key prefix, and every 3-D text below it: those with such a name are
// re-texted, the others only take the language's font. An empty own prefix matches no name.
class ChildTextLocalizer : public LocalizedComponent {
  TRACKWAY_COMPONENT(ChildTextLocalizer, LocalizedComponent)

 public:
  std::string namePrefix;

  void OnEnable() override;
  void OnDisable() override { subscription_.reset(); }
  void Start() override { Relocalise(); }
  void Relocalise();

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("namePrefix", namePrefix);
  }

 private:
  bool IsKeyName(const std::string& name) const;
  EventSubscription subscription_;
};

// A score-like entry whose value is 0 and whose text is the fixed key's text in the current language.
class FixedKeyText {
 public:
  int GetValue() const { return 0; }
  // Empty when the language has no text for the key.
  std::string GetText() const;
};

}  // namespace trackway
