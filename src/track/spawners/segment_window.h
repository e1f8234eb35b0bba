#pragma once
// The sliding window of clone-built segments that the layout randomiser and the clone builder refresher
// share: a rebuild throws the old clones away and shows the first kShownAfterRebuild segments; each advance
// shows the segment after the head and hides the one after the tail, both wrapping to 0 at the end.
#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"

namespace trackway {

class SplineCloneBuilder;
class Transform;

namespace segment_window {

inline constexpr int kShownAfterRebuild = 6;
inline constexpr int kHeadAfterRebuild = kShownAfterRebuild - 1;

// Moves the builder's clones into a holder, hides and destroys it (at the end of the frame) and builds the
// clones anew. Returns the holder of the new clones, or null without a builder.
Transform* Rebuild(SplineCloneBuilder* builder);

// Shows entry i for i below the limit, re-draws it, and hides it again from kShownAfterRebuild on. Null
// entries are skipped.
template <class T>
void ShowFirst(const std::vector<Ref<T>>& entries, size_t limit) {
  limit = std::min(limit, entries.size());
  for (size_t i = 0; i < limit; ++i) {
    T* e = entries[i].get();
    if (!e) continue;
    e->gameObject()->SetActive(true);
    e->Randomize();
    if (i >= static_cast<size_t>(kShownAfterRebuild)) e->gameObject()->SetActive(false);
  }
}

// One advance of the window over the entries; an empty list leaves it as it is.
template <class T>
void Advance(const std::vector<Ref<T>>& entries, int& head, int& tail) {
  const int n = static_cast<int>(entries.size());
  if (n == 0) return;
  if (++head >= n) head = 0;
  if (++tail >= n) tail = 0;
  if (T* e = entries[static_cast<size_t>(head)].get()) e->gameObject()->SetActive(true);
  if (tail >= 0)
    if (T* e = entries[static_cast<size_t>(tail)].get()) e->gameObject()->SetActive(false);
}

}  // namespace segment_window

}  // namespace trackway
