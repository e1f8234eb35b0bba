/*
 * Queues entry edits and foretells the entry count: the main thread's edits use a deque without a
 * lock, those of steps and jobs a locked list with an atomic count beside it.
 */
#include "particles/particle_deferred_edits.h"

#include "particles/particle_command_queue.h"

namespace trackway {

void ParticleDeferredEdits::RemoveEntry(int index) {
  EntryEdit& edit = entryEdits_.emplace_back();
  edit.remove = true;
  edit.index = index;
}

// Removing from an empty list counts as nothing, so the edits are replayed one by one: from 1, two
// removals and an addition give 1, not 0.
int ParticleDeferredEdits::EntryCountAfter(int count) const {
  auto apply = [&count](bool remove) { count += remove ? (count > 0 ? -1 : 0) : 1; };
  for (const EntryEdit& edit : entryEdits_) apply(edit.remove);
  if (jobEditCount_.load(std::memory_order_acquire) > 0) {
    std::lock_guard<std::mutex> lock(jobEditsMutex_);
    for (const JobEntryEdit& edit : jobEdits_) apply(edit.remove);
  }
  return count;
}

// Copies the key but not its entry, which starts at its defaults.
ParticleDeferredEdits::JobEntryEdit& ParticleDeferredEdits::AddJobEdit(const JobEntryEdit& key) {
  std::lock_guard<std::mutex> lock(jobEditsMutex_);
  JobEntryEdit& edit = jobEdits_.emplace_back();
  edit.frame = key.frame;
  edit.source = key.source;
  edit.sequence = key.sequence;
  edit.inStep = key.inStep;
  edit.publication = key.publication;
  edit.remove = key.remove;
  edit.index = key.index;
  jobEditCount_.fetch_add(1, std::memory_order_release);
  return edit;
}

void ParticleDeferredEdits::SortForLanding(std::list<JobEntryEdit>& edits) {
  edits.sort(ParticleCommandQueue::Before<JobEntryEdit>);
}

}  // namespace trackway
