#pragma once
// The label of a results tally that shows a medal's award text and plays its appearance state. It shows
// nothing while there is no player progress.
#include <string>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class Animator;
class Text;

class AwardLabel : public MonoBehaviour {
  TRACKWAY_COMPONENT(AwardLabel, MonoBehaviour)

 public:
  Ref<Text> label;
  Ref<trackway::Animator> animator;

  void Reflect(Fields& f) override;
  void Show(const std::string& text);
  // The key's localised text into the label, then Show with it.
  void ShowLocalized(const std::string& key);
};

}  // namespace trackway
