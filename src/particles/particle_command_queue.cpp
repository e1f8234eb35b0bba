#include "particles/particle_command_queue.h"

#include <algorithm>
#include <cstddef>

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

void ParticleCommandQueue::Drain(ParticleSimulator& system, int frame, int mainThreadFrame) {
  // The due entries leave the list in arrival order; the later frames' ones close up behind each other, so
  // both keep their order and every vector its storage.
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (entries_.empty()) return;
    size_t kept = 0;
    for (size_t k = 0; k < entries_.size(); ++k) {
      const Entry& e = entries_[k];
      if (e.frame < (e.source == kMainThreadSource ? mainThreadFrame : frame)) {
        due_.push_back(std::move(entries_[k]));
      } else {
        if (kept != k) entries_[kept] = std::move(entries_[k]);
        ++kept;
      }
    }
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(kept), entries_.end());
  }
  // Frame, source and sequence name one command alone, so an unstable sort of their positions gives the one
  // order.
  order_.resize(due_.size());
  for (size_t k = 0; k < order_.size(); ++k) order_[k] = static_cast<std::uint32_t>(k);
  std::sort(order_.begin(), order_.end(),
            [this](std::uint32_t x, std::uint32_t y) { return Before(due_[x], due_[y]); });
  // Commands run outside the lock: a command may queue further commands (on other systems or this one).
  struct Draining {
    std::vector<Entry>& due;
    ParticleSimulator* outer = draining;
    ~Draining() {
      due.clear();
      draining = outer;
    }
  } scope{due_};
  draining = &system;
  for (const std::uint32_t k : order_) due_[k].command(system);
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
