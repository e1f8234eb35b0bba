#pragma once
// Two plain values with the shape of a score event: one that holds the object it was made for and is always
// worth kValue, and the default one, worth 0 with an empty label.
#include <string>

#include "platform/core/object.h"

namespace trackway {

class FixedScoreEvent {
 public:
  static constexpr float kValue = 100.0f;

  explicit FixedScoreEvent(Object* source) : source_(source) {}
  float Value() const { return kValue; }
  Object* Source() const { return source_.get(); }

 private:
  Ref<Object> source_;
};

class DefaultScoreEvent {
 public:
  float Value() const { return 0.0f; }
  std::string Label() const { return {}; }
};

}  // namespace trackway
