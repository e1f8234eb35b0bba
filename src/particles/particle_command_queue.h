#pragma once
// The edits of one particle system that reach it while it may be calculating: emits, kills, particle edits,
// clears and whole-system edits made from the main thread while a job of the system is in flight, or from
// another system's calculation (an event chain on a worker). Each is queued with the id of the system that
// made it (kMainThreadSource for the main thread), that source's running sequence number and the frame it
// was made in, and the system's next step runs, before anything else, every command of an earlier frame in
// (frame, source, sequence) order: the same edits land in the same order whatever thread made them and
// however the jobs interleaved. A command keeps its callable in a room of its own and the queue keeps the
// storage of its entries, so queueing and draining allocate nothing once the queue has held as many commands
// (a callable too large for the room goes to the heap).
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

namespace trackway {

class ParticleSimulator;

// One edit of a system: a callable run once with the system, held in place.
class ParticleCommand {
 public:
  // Room for the callable's captures.
  static constexpr std::size_t kStorageBytes = 64;

  ParticleCommand() = default;
  template <class F, class Fn = std::decay_t<F>,
            class = std::enable_if_t<!std::is_same_v<Fn, ParticleCommand>>>
  ParticleCommand(F&& f) {  // NOLINT(google-explicit-constructor): edits are passed as lambdas
    if constexpr (kFits<Fn>) {
      ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
      ops_ = &kInlineOps<Fn>;
    } else {
      ::new (static_cast<void*>(storage_)) Fn*(new Fn(std::forward<F>(f)));
      ops_ = &kBoxedOps<Fn>;
    }
  }
  ParticleCommand(ParticleCommand&& other) noexcept { Take(other); }
  ParticleCommand& operator=(ParticleCommand&& other) noexcept {
    if (this != &other) {
      Reset();
      Take(other);
    }
    return *this;
  }
  ParticleCommand(const ParticleCommand&) = delete;
  ParticleCommand& operator=(const ParticleCommand&) = delete;
  ~ParticleCommand() { Reset(); }

  void operator()(ParticleSimulator& system) { ops_->call(storage_, system); }
  explicit operator bool() const { return ops_ != nullptr; }

 private:
  struct Ops {
    void (*call)(void*, ParticleSimulator&);
    // Builds the callable in to from the one in from, and ends the one in from.
    void (*relocate)(void* to, void* from);
    void (*destroy)(void*);
  };
  template <class Fn>
  static constexpr bool kFits =
      sizeof(Fn) <= kStorageBytes &&
      alignof(Fn) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<Fn>;
  template <class Fn>
  static Fn* At(void* s) {
    return std::launder(static_cast<Fn*>(s));
  }
  template <class Fn>
  static constexpr Ops kInlineOps{[](void* s, ParticleSimulator& system) { (*At<Fn>(s))(system); },
                                  [](void* to, void* from) {
                                    ::new (to) Fn(std::move(*At<Fn>(from)));
                                    At<Fn>(from)->~Fn();
                                  },
                                  [](void* s) { At<Fn>(s)->~Fn(); }};
  template <class Fn>
  static constexpr Ops kBoxedOps{[](void* s, ParticleSimulator& system) { (**At<Fn*>(s))(system); },
                                 [](void* to, void* from) { ::new (to) Fn*(*At<Fn*>(from)); },
                                 [](void* s) { delete *At<Fn*>(s); }};

  void Take(ParticleCommand& other) noexcept {
    if (!other.ops_) return;
    other.ops_->relocate(storage_, other.storage_);
    ops_ = other.ops_;
    other.ops_ = nullptr;
  }
  void Reset() noexcept {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }

  alignas(std::max_align_t) unsigned char storage_[kStorageBytes];
  const Ops* ops_ = nullptr;
};

class ParticleCommandQueue {
 public:
  using Command = ParticleCommand;
  static constexpr int kMainThreadSource = -1;

  // The order in which edits land: by frame, then source, then that source's sequence (each edit has its
  // own triple, so the order is one whatever order they arrived in).
  template <class Edit>
  static bool Before(const Edit& a, const Edit& b) {
    if (a.frame != b.frame) return a.frame < b.frame;
    if (a.source != b.source) return a.source < b.source;
    return a.sequence < b.sequence;
  }

  ParticleCommandQueue() = default;
  // A system's queue is its own: a copy of the settings starts with an empty one.
  ParticleCommandQueue(const ParticleCommandQueue&) {}
  ParticleCommandQueue& operator=(const ParticleCommandQueue&) { return *this; }

  // The system whose calculation runs on this thread (null outside a step).
  static ParticleSimulator* CurrentStep();
  // The system whose commands this thread runs now (in its step, or on the main thread while it is idle), or
  // null.
  static ParticleSimulator* Draining();
  // Marks this thread as calculating the system for the scope's life.
  class StepScope {
   public:
    explicit StepScope(ParticleSimulator& system);
    ~StepScope();
    StepScope(const StepScope&) = delete;
    StepScope& operator=(const StepScope&) = delete;

   private:
    ParticleSimulator* outer_;
  };

  // Any thread.
  void Push(int source, std::uint64_t sequence, int frame, Command command);
  // The step of the given frame runs every command made in an earlier frame; later ones stay queued.
  void Drain(ParticleSimulator& system, int frame) { Drain(system, frame, frame); }
  // The same with the main thread's own commands taken up to (not including) mainThreadFrame: the late
  // update of a system no step took this frame runs the main thread's commands of the frame, while those of
  // other systems' steps and jobs, which may still be running, wait for the next frame whenever they came.
  void Drain(ParticleSimulator& system, int frame, int mainThreadFrame);
  bool empty() const;
  int size() const;

 private:
  struct Entry {
    int frame;
    int source;
    std::uint64_t sequence;
    Command command;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  // The drain's own storage (the thread that drains only): the due entries and their running order.
  std::vector<Entry> due_;
  std::vector<std::uint32_t> order_;
};

}  // namespace trackway
