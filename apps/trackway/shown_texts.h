#pragma once
// The texts a player reads on an object and its shown children, in hierarchy order, joined by the separator;
// empty texts are skipped.
#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace trackway {

inline std::string ShownTexts(const GameObject* root, const char* separator = " ") {
  std::string joined;
  if (!root || !root->activeInHierarchy()) return joined;
  for (const Text* text : root->GetComponentsInChildren<Text>()) {
    if (text->text().empty()) continue;
    if (!joined.empty()) joined += separator;
    joined += text->text();
  }
  return joined;
}

}  // namespace trackway
