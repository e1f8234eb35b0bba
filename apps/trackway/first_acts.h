#pragma once
// What a reporter keeps of objects that it names once, the first time they act: a signature of what each
// shows of its acting (its local pose, or the value its effect writes), taken when it is first seen, and
// whether it has differed since. One line each keeps the log readable for objects that act for the whole
// ride.
#include <fmt/format.h>

#include <array>
#include <string>

#include "platform/core/transform.h"
#include "run_report.h"
#include "watched_objects.h"

namespace trackway {

using ActSignature = std::array<float, 10>;

struct FirstActSeen {
  ActSignature first{};
  bool acted = false;
};

// The local pose of a component's transform.
inline ActSignature PoseOfTransform(const Transform* t) {
  const Vector3 p = t->localPosition();
  const Quaternion r = t->localRotation();
  const Vector3 s = t->localScale();
  return {p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z};
}

template <class T>
ActSignature PoseOf(const T& c) {
  return PoseOfTransform(c.transform());
}

// Prints "<type> <object> acts at <where()>" for each object of the list whose signature first differs from
// the one it had when first seen.
template <class T, class Sign, class Where>
void SayFirstActs(WatchedObjects<T, FirstActSeen>& list, Sign sign, Where where) {
  list.Refresh([&](const T& o) { return FirstActSeen{sign(o), false}; });
  for (auto& w : list.entries()) {
    if (w.seen.acted || sign(*w.object) == w.seen.first) continue;
    w.seen.acted = true;
    run_report_detail::Say(
        fmt::format("{} {} acts at {}", T::kTypeName, w.object->gameObject()->name(), where()));
  }
}

}  // namespace trackway
