// Particle events: the record of a slot, the per-frame refresh of a system's event entries and the delivery
// of one event to them (handlers, the manager's static events, emission into a target system).
#include <algorithm>
#include <iterator>
#include <mutex>

#include "particles/particle_data.h"
#include "particles/particle_event_settings.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/physics/collider.h"
#include "platform/physics/collider_2d.h"

namespace trackway {

bool ParticleSimulator::GetParticleData(ParticleData& d, int i) const {
  if (i < 0 || i >= particleCount || !cache || i >= cache->count()) return false;
  const ParticleCache& c = *cache;
  d.index = i;
  d.systemIndex = systemIndex;
  d.size = c.sizes[i];
  d.currentSize = c.currentSizes[i];
  d.currentRotation = c.currentRotations[i];
  d.age = c.ages[i];
  d.lifetime = c.deathTimes[i] - c.birthTimes[i] - c.lifetimeCuts[i];
  d.birthTime = c.birthTimes[i];
  d.resumeDelay = c.resumeDelays[i];
  d.deathTime = c.deathTimes[i];
  d.canEmit = c.Has(i, kSlotCanEmit);
  d.emitted = c.Has(i, kSlotEmitted);
  d.birthOffset = c.birthOffsets[i];
  d.velocity = c.velocities[i];
  d.initialVelocity = c.initialVelocities[i];
  d.initialLocalVelocity = c.initialLocalVelocities[i];
  d.position = c.positions[i];
  d.sourcePosition = c.sourcePositions[i];
  d.orientedVector = c.orientedVectors[i];
  d.lastSourcePosition = c.lastSourcePositions[i];
  d.lastPosition = c.lastPositions[i];
  d.preMovePosition = c.preMovePositions[i];
  d.sourceMovement = c.sourceMovements[i];
  d.scatterOffset = c.scatterOffsets[i];
  d.initialRotation = c.initialRotations[i];
  d.rotationSpeed = c.rotationSpeeds[i];
  d.color = i < static_cast<int>(particles.size()) ? particles[static_cast<size_t>(i)].startColor : Color32{};
  d.scriptColor = c.scriptColors[i];
  d.birthColor = c.birthColors[i];
  d.gradientIndex = c.gradientIndex[i];
  d.frozen = c.Has(i, kSlotFrozen);
  d.dead = c.Has(i, kSlotDead);
  d.wasDead = c.Has(i, kSlotWasDead);
  d.manipulated = c.Has(i, kSlotManipulated);
  d.colorLocked = c.Has(i, kSlotColorLocked);
  d.colorBlended = c.Has(i, kSlotColorBlended);
  d.alphaFromGradient = c.Has(i, kSlotAlphaFromGradient);
  d.sizeLocked = c.Has(i, kSlotSizeLocked);
  d.positionLocked = c.Has(i, kSlotPositionLocked);
  d.killed = c.Has(i, kSlotKilled);
  d.targetSlot = c.targetSlots[i];
  d.targetOwner = c.targetOwners[i];
  d.colorOwner = c.colorOwners[i];
  d.assignedTransformId = c.assignedTransformIds[i];
  d.hidden = c.Has(i, kSlotHidden);
  d.visibility = c.visibility[i];
  return true;
}

// What the last finished step published of this system while a job writes the cache: the engine holds that
// publication once it was handed over, else it is still the front published array (a running step writes only
// the back one).
struct ParticleSimulator::LastPublication {
  const std::vector<Vector3>* positions = nullptr;
  const std::vector<Particle>* shown = nullptr;
  const std::vector<std::uint8_t>* frozen = nullptr;

  explicit LastPublication(const ParticleSimulator& s) {
    const std::uint64_t count = s.ReadablePublications();
    positions = s.publication_.Positions(count);
    shown = s.publication_.Shown(count, s.engineSystem.get());
    frozen = s.publication_.Frozen(count);
  }
  int count(int particleCount) const {
    return positions ? std::min(particleCount, static_cast<int>(positions->size())) : 0;
  }
  // Slot k's index and system, position, velocity, colour, size and rotation as shown, and frozen flag.
  ParticleData Record(int systemIndex, size_t k) const {
    ParticleData d;
    d.index = static_cast<int>(k);
    d.systemIndex = systemIndex;
    d.position = (*positions)[k];
    if (shown && k < shown->size()) {
      const Particle& p = (*shown)[k];
      d.velocity = p.velocity;
      d.color = p.startColor;
      d.currentSize = p.startSize;
      d.currentRotation = p.rotation();
    }
    d.frozen = frozen && k < frozen->size() && (*frozen)[k] != 0;
    return d;
  }
};

bool ParticleSimulator::ReadParticleData(ParticleData& data, int i) const {
  if (CacheReadable()) return GetParticleData(data, i);
  const LastPublication last(*this);
  if (i < 0 || i >= last.count(particleCount)) return false;
  data = last.Record(systemIndex, static_cast<size_t>(i));
  return true;
}

void ParticleSimulator::CollectParticlesInside(const ParticleManipulator& m,
                                               std::vector<ParticleData>& out) const {
  const Vector3 centre = m.transformSnapshot.position;
  if (CacheReadable()) {
    if (!cache) return;
    const int n = std::min(particleCount, cache->count());
    for (int i = 0; i < n; ++i) {
      if (!m.Contains(cache->positions[i], centre)) continue;
      ParticleData d;
      if (GetParticleData(d, i)) out.push_back(std::move(d));
    }
    return;
  }
  const LastPublication last(*this);
  const int n = last.count(particleCount);
  for (int i = 0; i < n; ++i) {
    const auto k = static_cast<size_t>(i);
    if (m.Contains((*last.positions)[k], centre)) out.push_back(last.Record(systemIndex, k));
  }
}

ParticleSimulator* ParticleSimulator::JobSource() {
  if (ParticleSimulator* step = ParticleCommandQueue::CurrentStep()) return step;
  return RunningOwnJob();
}

ParticleEventSettings& ParticleSimulator::AddEventEntry() {
  if (ParticleSimulator* source = JobSource()) return AddJobEventEdit(*source, false, 0).entry;
  // A step iterates the entries (its own on the main thread too, in place): the list changes only when no
  // job of the system is in flight and no earlier edit waits.
  if (!EditsWait() && !deferredEdits_.HasEntryEdits()) return events.emplace_back();
  return deferredEdits_.AddEntry();
}

void ParticleSimulator::RemoveEventEntry(int index) {
  if (ParticleSimulator* source = JobSource()) {
    AddJobEventEdit(*source, true, index);
    return;
  }
  if (!EditsWait() && !deferredEdits_.HasEntryEdits()) {
    RemoveEventEntryNow(index);
    return;
  }
  deferredEdits_.RemoveEntry(index);
}

int ParticleSimulator::EventEntryCount() const {
  return deferredEdits_.EntryCountAfter(static_cast<int>(events.size()));
}

ParticleDeferredEdits::JobEntryEdit& ParticleSimulator::AddJobEventEdit(ParticleSimulator& source,
                                                                        bool remove, int index) {
  // The source's counters are its step's or job's own, which runs on this thread.
  ParticleDeferredEdits::JobEntryEdit key;
  key.frame = source.stepFrame;
  key.source = source.systemIndex;
  key.sequence = source.commandSequence_++;
  key.inStep = ParticleCommandQueue::CurrentStep() == &source;
  key.publication = source.publication_.Count();
  key.remove = remove;
  key.index = index;
  return deferredEdits_.AddJobEdit(key);
}

bool ParticleSimulator::JobEventEditEnded(const ParticleDeferredEdits::JobEntryEdit& edit) {
  // A system that is gone had its jobs end first.
  const ParticleSimulator* source = ParticleManager::GetSystemById(edit.source);
  if (!source) return true;
  // The step publishes after its last handler has run; the acquire makes the handler's writes visible.
  if (edit.inStep && source->publication_.Count() > edit.publication) return true;
  return !source->HasOutstandingWork() && !source->IsCalculating();
}

void ParticleSimulator::ApplyEventEdit(ParticleDeferredEdits::EntryEdit& edit) {
  if (edit.remove)
    RemoveEventEntryNow(edit.index);
  else
    events.push_back(std::move(edit.entry));
}

void ParticleSimulator::RemoveEventEntryNow(int index) {
  const int k = ParticleManager::WrapIndex(index, static_cast<int>(events.size()));
  if (k < 0) return;
  ParticleEventSettings& e = events[static_cast<size_t>(k)];
  // The sender lists are the main thread's (this runs there, with no job of the system in flight).
  if (ParticleSimulator* t = e.target.get())
    std::erase_if(t->eventSenders, [this](const Ref<ParticleSimulator>& r) { return r.get() == this; });
  events.erase(events.begin() + k);
}

void ParticleSimulator::RefreshEvents() {
  hasEvents = !events.empty();
  timeEventDue = false;
  for (ParticleEventSettings& e : events) {
    e.Refresh();
    e.timeDue = false;
    if (e.targetUsable && e.sendMode != kSendListeners) {
      ParticleSimulator* t = e.target.get();
      if (std::find(t->eventSenders.begin(), t->eventSenders.end(), self) == t->eventSenders.end())
        t->eventSenders.push_back(self);
    }
    // Each time entry keeps its own timer; the calculation sends time events to the entries that are due.
    if (e.eventType == kEventTime && e.CanDeliver() && e.AdvanceTimer()) {
      e.timeDue = true;
      timeEventDue = true;
    }
  }
}

void ParticleSimulator::RaiseParticleEvent(int type, int i) {
  if (!cache || i < 0 || i >= cache->count()) return;
  SendParticleEvent(type, i, cache->velocities[i]);
}

Vector3 ParticleSimulator::StartVelocity(int i) const {
  const ParticleCache& c = *cache;
  Vector3 v;
  if (initialLocalVelocity) v = c.initialLocalVelocities[i];
  if (initialVelocity) v += c.initialVelocities[i];
  if (velocityOverLifetime)
    v += velocityOverLifetimeCurve.Evaluate(lifetime > 0.0f ? Mathf::Clamp01(c.ages[i] / lifetime) : 1.0f,
                                            velocityOverLifetimeScale);
  if (applyInitialVelocityShape && particleCount > 0)
    v = Vector3::Scale(
        v, initialVelocityShape.Evaluate(static_cast<float>(i) / static_cast<float>(particleCount),
                                         initialVelocityShapeScale));
  return v;
}

void ParticleSimulator::SendParticleEvent(int type, int i, Vector3 vector, Transform* collisionTransform,
                                          Collider* collider, Collider2D* collider2D) {
  if (!cache || i < 0 || i >= particleCount || i >= cache->count()) return;
  const ParticleCache& c = *cache;
  Vector3 position, velocity;
  Color32 colour{255, 255, 255, 255};
  for (ParticleEventSettings& e : events) {
    if (!e.enabled || e.eventType != type) continue;
    if (type == kEventTime && !e.timeDue) continue;
    // A collision below this entry's threshold passes it by; later entries judge it by their own.
    if (type == kEventCollision && e.collisionThreshold > vector.sqrMagnitude()) continue;
    switch (e.positionMode) {
      case kEventPositionFixed: position = e.position; break;
      case kEventPositionParticle: position = c.positions[i]; break;
      case kEventPositionSource: position = c.sourcePositions[i]; break;
      default: break;
    }
    switch (e.velocityMode) {
      case kEventVelocityFixed: velocity = e.velocity; break;
      case kEventVelocityParticle: velocity = c.velocities[i]; break;
      case kEventVelocityStart: velocity = StartVelocity(i); break;
      default: break;
    }
    velocity *= e.velocityMultiplier;
    switch (e.colorMode) {
      case kEventColorFixed: colour = e.color; break;
      case kEventColorParticle:
        if (i < static_cast<int>(particles.size())) colour = particles[static_cast<size_t>(i)].startColor;
        break;
      case kEventColorBirth: colour = c.birthColors[i]; break;
      default: break;
    }
    if (e.sendMode == kSendListeners || e.sendMode == kSendBoth) {
      GetParticleData(eventData, i);
      eventData.collisionTransform = collisionTransform;
      eventData.collider = collider;
      eventData.collider2D = collider2D;
      e.Raise(eventData);
      if (e.broadcast) ParticleManager::RaiseStaticEvent(type, eventData);
    }
    if (e.targetUsable && (e.sendMode == kSendEmit || e.sendMode == kSendBoth))
      if (ParticleSimulator* t = e.target.get()) QueueChainedEmit(*t, position, velocity, colour);
  }
}

void ParticleSimulator::QueueChainedEmit(ParticleSimulator& target, Vector3 position, Vector3 velocity,
                                         Color32 colour) {
  // The target's step may run now on another thread, and so may other systems chaining into it: the emit goes
  // through the target's queue and lands at its next step (or its late update when it is not calculated), in
  // (frame, source, sequence) order among the edits landing there, and takes its slot from the ring only
  // then. The sequence is this system's own, counted on the thread that runs its step.
  target.commands.Push(
      systemIndex, commandSequence_++, stepFrame,
      [position, velocity, colour](ParticleSimulator& s) { s.EmitCore(position, velocity, colour); });
}

}  // namespace trackway
