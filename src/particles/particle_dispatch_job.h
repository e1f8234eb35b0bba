#pragma once
// A job record of the dispatch. Each is kept by its owner and queued again frame after frame: a system keeps
// its own calculation, skinning and turbulence records (one turbulence record per chunk of its slots), the
// manager a pool of list records (the worker groups, the all-systems calculation, the shared job, the skinned
// vertices and the turbulence of all), so a steady frame queues its jobs without allocating.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/threading/worker_pool.h"

namespace trackway {

class ParticleManager;
class ParticleSimulator;

// What a dispatch job does.
enum ParticleJobKind : int {
  kJobCalculate = 0,      // one system's calculation
  kJobSkin = 1,           // one system's skinned vertices
  kJobTurbulence = 2,     // the turbulence of a chunk of one system's slots
  kJobGroup = 3,          // a worker group's calculations, then the unstarted systems of the other groups
  kJobCalculateAll = 4,   // the all-systems calculation of manager mode 2
  kJobShared = 5,         // the shared job
  kJobSkinAll = 6,        // the skinned vertices of every listed system
  kJobTurbulenceAll = 7,  // the turbulence of every listed system
};

// The systems of one frame's worker groups, group after group, each with a mark the job that calculates it
// sets first. A group job goes through its own group in order and then takes the systems of the other groups
// that no job has started, from each group's end, so one worker that starts late or runs slowly does not hold
// the frame while the others idle; each system is still calculated by one job, once. The manager keeps a few
// of these from frame to frame; one is free again when every group job of its frame has ended.
struct ParticleGroupFrame {
  std::vector<ParticleSimulator*> systems;
  // One mark per entry of systems (room for markCapacity entries, grown only when the registry grows).
  std::unique_ptr<std::atomic<bool>[]> taken;
  size_t markCapacity = 0;
  // Group g holds the entries [ends[g - 1], ends[g]) (from 0 for the first).
  std::vector<size_t> ends;
  // The group jobs of the frame that have not ended yet.
  std::atomic<int> users{0};

  size_t Begin(size_t group) const { return group == 0 ? 0 : ends[group - 1]; }
  // Takes entry k for the calling job; false when another job took it first.
  bool Take(size_t k) { return !taken[k].exchange(true, std::memory_order_acq_rel); }
};

class ParticleJob final : public WorkerPool::Task {
 public:
  ParticleJob() = default;
  // A system's records are its own: a copy starts free.
  ParticleJob(const ParticleJob&) : WorkerPool::Task() {}
  ParticleJob& operator=(const ParticleJob&) { return *this; }

  int kind = kJobCalculate;
  ParticleManager* manager = nullptr;
  // The one system of a system's own record (null for the list kinds).
  ParticleSimulator* system = nullptr;
  // The systems of a list record; the storage is kept from run to run.
  std::vector<ParticleSimulator*> systems;
  // A group record's frame and its group in it.
  ParticleGroupFrame* groupFrame = nullptr;
  size_t group = 0;
  // A turbulence record's slots: from firstSlot up to (not including) endSlot.
  int firstSlot = 0, endSlot = 0;
  // The job counts toward the frame's turbulence barrier (set before it is queued).
  bool countsForBarrier = false;

  // Takes the record for one run; false while it is queued or running.
  bool TryTake() { return !busy_.exchange(true, std::memory_order_acquire); }
  // A record made for one run because its owner's was still busy: it deletes itself when the run ends.
  static ParticleJob* OneOff();
  void Run() override;

 private:
  friend class ParticleManager;
  // Gives the record back to its owner (the last thing a run does with it).
  void Release();
  std::atomic<bool> busy_{false};
  bool oneOff_ = false;
};

}  // namespace trackway
