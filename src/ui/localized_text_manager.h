#pragma once
// The singleton that writes localised texts into UI texts. Without a localisation table or UI texts, the text
// of a key is the key itself and SetText leaves its target as it is.
#include <string>

#include "platform/core/mono_behaviour.h"

namespace trackway {

class LocalizedTextManager : public MonoBehaviour {
  TRACKWAY_COMPONENT(LocalizedTextManager, MonoBehaviour)

 public:
  static LocalizedTextManager* Instance() { return instance_.get(); }

  // Writes the localised, upper-cased text of the key into a UI text element.
  void SetText(Component* target, const std::string& key) {
    (void)target;
    lastKey_ = key;
  }
  // The localisation kit's text for a key.
  static std::string TextFor(const std::string& key) { return key; }

  // The key of the last SetText call.
  const std::string& lastKey() const { return lastKey_; }

  void Awake() override { instance_ = this; }

 private:
  inline static Ref<LocalizedTextManager> instance_;
  std::string lastKey_;
};

}  // namespace trackway
