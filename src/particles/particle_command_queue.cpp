#include "particles/particle_command_queue.h"

#include <algorithm>

namespace trackway {

namespace {
thread_local ParticleSimulator* currentStep = nullptr;
thread_local ParticleSimulator* draining = nullptr;
}  // namespace

ParticleSimulator* ParticleCommandQueue::CurrentStep() { return currentStep; }

ParticleSimulator* ParticleCommandQueue::Draining() { return draining; }

ParticleCommandQueue::StepScope::StepScope(ParticleSimulator& system) : outer_(currentStep) {
  currentStep = &system;
}

ParticleCommandQueue::StepScope::~StepScope() { currentStep = outer_; }

void ParticleCommandQueue::Push(int source, std::uint64_t sequence, int frame, Command command) {
  std::lock_guard<std::mutex> lock(mutex_);
  entries_.push_back(Entry{frame, source, sequence, std::move(command)});
}

void ParticleCommandQueue::Drain(ParticleSimulator& system, int frame) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.empty()) return;
    // Stable partition keeps the later frames' commands in their arrival order for the next drain.
    auto later = std::stable_partition(entries_.begin(), entries_.end(),
                                       [frame](const Entry& e) { return e.frame < frame; });
    due_.assign(std::make_move_iterator(entries_.begin()), std::make_move_iterator(later));
    entries_.erase(entries_.begin(), later);
  }
  std::stable_sort(due_.begin(), due_.end(), [](const Entry& a, const Entry& b) {
    if (a.frame != b.frame) return a.frame < b.frame;
    if (a.source != b.source) return a.source < b.source;
    return a.sequence < b.sequence;
  });
  // Commands run outside the lock: a command may queue further commands (on other systems or this one).
  struct Draining {
    ParticleSimulator* outer = draining;
    ~Draining() { draining = outer; }
  } scope;
  draining = &system;
  for (Entry& e : due_) e.command(system);
  due_.clear();
}

bool ParticleCommandQueue::empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.empty();
}

int ParticleCommandQueue::size() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return static_cast<int>(entries_.size());
}

}  // namespace trackway
