#pragma once
// Scene scripts that listen to particle events: a log of the manager's four static events, the last
// position an effect reported, and killers of the particles that enter a global or a system's manipulator.
// Their handlers run on the thread that raises the event: they only record under a lock (or kill through
// the framework), and what touches the engine or the log happens in the frame update.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "particles/particle_input_emitters.h"
#include "platform/core/event.h"

namespace trackway {

class ParticleEventSettings;
class ParticleManipulator;

class ParticleEventLogger : public MonoBehaviour {
  TRACKWAY_COMPONENT(ParticleEventLogger, MonoBehaviour)

 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // Writes the lines the handlers recorded since the last call.
  void Flush();

  struct Lines {
    std::mutex lock;
    std::vector<std::string> lines;
  };

 private:
  std::shared_ptr<Lines> lines_ = std::make_shared<Lines>();
  EventSubscription born_, died_, collided_, time_;
};

class EventPositionGizmo : public ParticleDriver {
  TRACKWAY_COMPONENT(EventPositionGizmo, ParticleDriver)

 public:
  void Start() override;
  void OnDestroy() override { subscription_.reset(); }
  // The position of the last reported particle.
  Vector3 lastPosition() const;
  // Draws nothing: there is no editor view.
  void OnDrawGizmos() {}

  struct Shared {
    mutable std::mutex lock;
    Vector3 position;
  };

 private:
  std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
  EventSubscription subscription_;
};

// Kills every particle that enters global manipulator `index`; the kills of a frame are made in its update,
// where the system of a reported particle is looked up in the registry.
class GlobalManipulatorKiller : public MonoBehaviour {
  TRACKWAY_COMPONENT(GlobalManipulatorKiller, MonoBehaviour)

 public:
  int index = 0;
  int killed = 0;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override { subscription_.reset(); }

  struct Entries {
    std::mutex lock;
    std::vector<std::pair<int, int>> reported;  // system index, particle index
  };

 private:
  std::shared_ptr<Entries> entries_ = std::make_shared<Entries>();
  EventSubscription subscription_;
};

// Kills, from the raising thread, every particle that enters manipulator `index` of the system.
class LocalManipulatorKiller : public ParticleDriver {
  TRACKWAY_COMPONENT(LocalManipulatorKiller, ParticleDriver)

 public:
  int index = 0;

  void Reflect(Fields& f) override;
  void Start() override;
  void OnDestroy() override { subscription_.reset(); }
  int killed() const { return killed_->load(); }

 private:
  std::shared_ptr<std::atomic<int>> killed_ = std::make_shared<std::atomic<int>>(0);
  EventSubscription subscription_;
};

}  // namespace trackway
