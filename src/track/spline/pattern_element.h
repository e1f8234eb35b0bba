#pragma once
// One element of a pattern spawner: the object whose copies form a pattern, with the kinds of pattern it may
// not run, whether its copies may move, its repeat scheme, its tint switch and the Animator states it plays.
#include <string>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"

namespace trackway {

class PatternElement : public MonoBehaviour {
  TRACKWAY_COMPONENT(PatternElement, MonoBehaviour)

 public:
  // The three categories of the category draw.
  enum Categories { kCategoryA = 0, kCategoryB = 1, kCategoryC = 2 };
  // Repeat schemes of a 45-degree pattern.
  enum Variants { kFourDoubleBursts = 0, kRandomRepeats = 1 };

  int Category = kCategoryA;
  std::vector<int> ExcludedKinds;
  bool CanMove = false;
  int Variant = kFourDoubleBursts;
  bool Tint = false;
  std::string ResetState;
  std::string EndState;
  std::string StartState;

  void Reflect(Fields& f) override {
    Super::Reflect(f);
    f("Category", Category);
    f("ExcludedKinds", ExcludedKinds);
    f("CanMove", CanMove);
    f("Variant", Variant);
    f("Tint", Tint);
    f("ResetState", ResetState);
    f("EndState", EndState);
    f("StartState", StartState);
  }
};

}  // namespace trackway
