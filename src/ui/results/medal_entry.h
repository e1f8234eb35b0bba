#pragma once
// One medal of a medal tally: the object shown once it is won (with its sound), the object shown while it is
// open, and the threshold written on the open medal. The operations switch an entry between the two looks.
#include "platform/core/fields.h"
#include "platform/core/game_object.h"

namespace trackway {

class TextMesh;

struct MedalEntry {
  Ref<GameObject> reachedObject;
  Ref<GameObject> valueObject;
  Ref<TextMesh> valueText;

  void Reflect(Fields& f);

  // Won: the reached look, with its sound when asked.
  void ShowReached(bool playSound) const;
  // Open: the open look with the threshold written on it.
  void ShowThreshold(int value) const;
};

}  // namespace trackway
