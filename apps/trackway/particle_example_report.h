#pragma once
// What the player prints about the particle framework's example scenes: one line for each example script the
// first time it acts (a mover's pose, the particles a burst or a timed emitter has emitted, the setting of
// its system it drives, the overlay's first statistics), naming its kind and the time it acted; and in the
// presentation scene each shot the presentation director changes to.
#include <fmt/format.h>

#include "first_acts.h"
#include "flow/tools/presentation_director.h"
#include "particles/examples/particle_example_emitters.h"
#include "particles/examples/particle_example_movers.h"
#include "particles/examples/particle_example_panels.h"
#include "particles/particle_simulator.h"
#include "particles/particle_switches.h"
#include "particles/particle_timed_emitters.h"
#include "platform/core/time.h"

namespace trackway {

class ParticleExampleReport {
 public:
  // After each frame.
  void Poll() {
    const auto Watch = [](auto& list, auto sign) {
      SayFirstActs(list, sign, [] { return fmt::format("{:.1f} s", Time::time()); });
    };
    Watch(pingPongs_, PoseOf<PingPongMover>);
    Watch(oscillators_, PoseOf<PositionOscillator>);
    Watch(waves_, PoseOf<WaveRotator>);
    Watch(noise_, [](const NoiseMover& m) {
      const Transform* t = m.transforms.empty() ? nullptr : m.transforms.front().get();
      return t ? PoseOfTransform(t) : ActSignature{};
    });
    Watch(rings_, [](const RingBurstEmitter& r) { return ActSignature{static_cast<float>(r.emitted)}; });
    Watch(sequences_,
          [](const ParticleBurstSequence& s) { return ActSignature{static_cast<float>(s.emitted)}; });
    Watch(timed_, [](const TimedParticleEmitter& t) { return ActSignature{t.lastTime}; });
    Watch(bursts_, [](const BurstEmitter& b) {
      return Setting(b, [](const ParticleSimulator& s) { return ActSignature{s.turbulenceStrength}; });
    });
    Watch(circles_, [](const CircularMover& c) { return Setting(c, Overflow); });
    Watch(beams_, [](const BeamLengthByRaycast& b) { return Setting(b, Overflow); });
    Watch(splineOffsets_, [](const SplineOffsetPanel& p) {
      return Setting(p, [](const ParticleSimulator& s) { return ActSignature{s.splineOffset}; });
    });
    Watch(targets_, [](const ParticleTargetEmitter& t) {
      return Setting(t, [](const ParticleSimulator& s) { return ActSignature{s.emit ? 1.0f : 0.0f}; });
    });
    Watch(overlays_, [](const ExampleOverlay& o) { return ActSignature{o.header.empty() ? 0.0f : 1.0f}; });
    PollShots();
  }

 private:
  void PollShots() {
    directors_.Refresh([](const PresentationDirector& d) { return d.ShotIndex; });
    for (auto& w : directors_.entries()) {
      const PresentationDirector* d = w.object;
      const int shot = d->ShotIndex;
      if (shot != w.seen && shot >= 0 && shot < static_cast<int>(d->Shots.size())) {
        const ParticleSimulator* system = d->Shots[static_cast<size_t>(shot)].System.get();
        run_report_detail::Say(fmt::format("presentation director {} shows shot {} of {}: {} at {:.1f} s",
                                           d->name(), shot + 1, d->Shots.size(),
                                           system ? system->gameObject()->name() : "nothing", Time::time()));
      }
      w.seen = shot;
    }
  }

  // What a driver's system shows of the setting it drives; nothing before it has taken its system.
  template <class Driver, class Read>
  static ActSignature Setting(const Driver& d, Read read) {
    const ParticleSimulator* s = d.system.get();
    return s ? read(*s) : ActSignature{};
  }
  static ActSignature Overflow(const ParticleSimulator& s) {
    return {s.overflowOffset.x, s.overflowOffset.y, s.overflowOffset.z};
  }

  WatchedObjects<PingPongMover, FirstActSeen> pingPongs_;
  WatchedObjects<PositionOscillator, FirstActSeen> oscillators_;
  WatchedObjects<WaveRotator, FirstActSeen> waves_;
  WatchedObjects<NoiseMover, FirstActSeen> noise_;
  WatchedObjects<RingBurstEmitter, FirstActSeen> rings_;
  WatchedObjects<ParticleBurstSequence, FirstActSeen> sequences_;
  WatchedObjects<TimedParticleEmitter, FirstActSeen> timed_;
  WatchedObjects<BurstEmitter, FirstActSeen> bursts_;
  WatchedObjects<CircularMover, FirstActSeen> circles_;
  WatchedObjects<BeamLengthByRaycast, FirstActSeen> beams_;
  WatchedObjects<SplineOffsetPanel, FirstActSeen> splineOffsets_;
  WatchedObjects<ParticleTargetEmitter, FirstActSeen> targets_;
  WatchedObjects<ExampleOverlay, FirstActSeen> overlays_;
  WatchedObjects<PresentationDirector, int> directors_;
};

}  // namespace trackway
