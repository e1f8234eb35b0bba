/*
 * Turns particle events into log lines, a stored position and kills. The handlers capture shared
 * state blocks instead of their component, so one still running while the component goes away
 * writes to memory that is still alive. The logger and the global killer collect entries under a
 * lock and take them all with a swap in Update, while the local killer acts inside the event and
 * counts in an atomic.
 */
#include "particles/particle_event_scripts.h"

#include <fmt/format.h>

#include "particles/particle_config.h"
#include "particles/particle_data.h"
#include "particles/particle_event_settings.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/debug.h"
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace trackway {

namespace {
std::string VectorText(Vector3 v) { return fmt::format("({:.2f}, {:.2f}, {:.2f})", v.x, v.y, v.z); }

template <class F>
EventSubscription Record(ParticleEvent& event, const std::shared_ptr<ParticleEventLogger::Lines>& lines,
                         F line) {
  return event.Subscribe([lines, line](ParticleData& d) {
    // The text is built before the lock is taken, so threads raising events wait for each other
    // only during the append.
    std::string text = line(d);
    std::lock_guard guard(lines->lock);
    lines->lines.push_back(std::move(text));
  });
}
}  // namespace

void ParticleEventLogger::OnEnable() {
  using namespace particle_config;
  born_ = Record(ParticleManager::ParticleBorn, lines_, [](const ParticleData& d) {
    return fmt::format("{}{} size {:.2f}", kLogBirth, VectorText(d.position), d.currentSize);
  });
  died_ = Record(ParticleManager::ParticleDied, lines_, [](const ParticleData& d) {
    return fmt::format("{}{} velocity {} source {}", kLogDeath, VectorText(d.position),
                       VectorText(d.velocity), VectorText(d.sourcePosition));
  });
  collided_ = Record(ParticleManager::ParticleCollided, lines_, [](const ParticleData& d) {
    const Transform* t = d.collisionTransform.get();
    return fmt::format("{}{} with {} particle {} system {}", kLogCollision, VectorText(d.position),
                       t ? t->gameObject()->name() : std::string("nothing"), d.index, d.systemIndex);
  });
  time_ = Record(ParticleManager::ParticleTimeElapsed, lines_, [](const ParticleData& d) {
    return fmt::format("{}{} age {:.2f}", kLogTime, VectorText(d.position), d.age);
  });
}

void ParticleEventLogger::OnDisable() {
  born_.reset();
  died_.reset();
  collided_.reset();
  time_.reset();
  // The subscriptions are dropped before this last flush. A raise that had already loaded its
  // handler list can still add a line, which stays in lines_ until the next Flush.
  Flush();
}

void ParticleEventLogger::Update() { Flush(); }

void ParticleEventLogger::Flush() {
  std::vector<std::string> taken;
  {
    std::lock_guard guard(lines_->lock);
    taken.swap(lines_->lines);
  }
  // Logging runs outside the lock, so it does not hold up a thread that is recording.
  for (const std::string& line : taken) Debug::Log(line);
}

void EventPositionGizmo::Start() {
  ParticleSimulator* s = system.get();
  ParticleEventSettings* entry = s ? ParticleManager::GetEvent(0, *s) : nullptr;
  if (!entry) return;
  // Only the first entry, index 0, is followed, and each report overwrites the one before.
  subscription_ = entry->OnEvent.Subscribe([shared = shared_](ParticleData& d) {
    std::lock_guard guard(shared->lock);
    shared->position = d.position;
  });
}

Vector3 EventPositionGizmo::lastPosition() const {
  std::lock_guard guard(shared_->lock);
  return shared_->position;
}

void GlobalManipulatorKiller::Reflect(Fields& f) {
  Super::Reflect(f);
  f("index", index);
}

void GlobalManipulatorKiller::Start() {
  ParticleManipulator* m = ParticleManager::GetGlobalManipulator(index);
  if (!m) return;
  // These settings replace the manipulator's own and stay after this component is destroyed, since
  // OnDestroy drops only the subscription.
  m->trackParticles = true;
  m->trackingMode = kTrackByMark;
  m->sendEnterEvents = true;
  subscription_ = m->ParticleEntered.Subscribe([entries = entries_](ParticleData& d) {
    std::lock_guard guard(entries->lock);
    entries->reported.emplace_back(d.systemIndex, d.index);
  });
}

void GlobalManipulatorKiller::Update() {
  std::vector<std::pair<int, int>> taken;
  {
    std::lock_guard guard(entries_->lock);
    // The reports are taken before the manager is looked up, so without a manager they are
    // dropped.
    taken.swap(entries_->reported);
  }
  ParticleManager* manager = ParticleManager::Instance.get();
  if (!manager) return;
  // The reported number is compared with each system's systemIndex and is not a position in the
  // registry. A report that matches no system is skipped, and a pair reported twice adds 2 to
  // killed.
  for (const auto& [systemIndex, particle] : taken)
    for (const auto& ref : manager->systems)
      if (ParticleSimulator* s = ref.get(); s && s->systemIndex == systemIndex) {
        s->KillParticleQuietly(particle);
        ++killed;
        break;
      }
}

void LocalManipulatorKiller::Reflect(Fields& f) {
  Super::Reflect(f);
  f("index", index);
}

void LocalManipulatorKiller::Start() {
  ParticleSimulator* s = system.get();
  ParticleManipulator* m = s ? ParticleManager::GetManipulator(index, *s) : nullptr;
  if (!m) return;
  m->trackParticles = true;
  m->trackingMode = kTrackByMark;
  m->sendEnterEvents = true;
  // The system reference is resolved at each event, so once it yields nothing no kill is made or
  // counted.
  subscription_ = m->ParticleEntered.Subscribe([target = system, killed = killed_](ParticleData& d) {
    if (ParticleSimulator* p = target.get()) {
      p->KillParticleQuietly(d.index);
      killed->fetch_add(1);
    }
  });
}

}  // namespace trackway
