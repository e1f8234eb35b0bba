#pragma once
// Scene scripts that drive a particle system from mouse button 0: emit at the point a click hits, burst,
// toggle or hold emission, paint on what a click hits, and lay the whole particle count out as an arc. A
// script whose `system` field is empty takes the system on its own object when it starts.
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class ParticleSimulator;

// A Color32 field of scene data, written as a colour.
void ReflectColor32(Fields& f, const char* name, Color32& value);

// The base of the scripts that drive one system: `system`, or the one on the own object.
class ParticleDriver : public MonoBehaviour {
  TRACKWAY_COMPONENT(ParticleDriver, MonoBehaviour)

 public:
  Ref<ParticleSimulator> system;
  void Reflect(Fields& f) override;

 protected:
  // Takes the own object's system when the field is empty; the system or null.
  ParticleSimulator* TakeSystem();
};

class ClickParticleEmitter : public ParticleDriver {
  TRACKWAY_COMPONENT(ClickParticleEmitter, ParticleDriver)

 public:
  Vector3 velocity;
  Color32 color{255, 255, 255, 255};
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class MouseDownParticleBurst : public ParticleDriver {
  TRACKWAY_COMPONENT(MouseDownParticleBurst, ParticleDriver)

 public:
  int count = 10;
  Vector3 position;
  Vector3 velocityMin{-10.0f, -10.0f, -10.0f};
  Vector3 velocityMax{10.0f, 10.0f, 10.0f};
  Color color = Color::white();
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class MouseDownParticleTrigger : public ParticleDriver {
  TRACKWAY_COMPONENT(MouseDownParticleTrigger, ParticleDriver)

 public:
  void Update() override;
};

class MouseHoldParticleFlag : public ParticleDriver {
  TRACKWAY_COMPONENT(MouseHoldParticleFlag, ParticleDriver)

 public:
  void Update() override;
};

class PaintOnClick : public ParticleDriver {
  TRACKWAY_COMPONENT(PaintOnClick, ParticleDriver)

 public:
  int collisionType = 0;
  Color color = Color::white();
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class LineEmitter : public ParticleDriver {
  TRACKWAY_COMPONENT(LineEmitter, ParticleDriver)

 public:
  Vector3 start;
  Vector3 end{10.0f, 0.0f, 0.0f};
  Vector3 arc{0.0f, 1.0f, 0.0f};
  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  // Lays the whole count out along the arc from start to end.
  void EmitLine();
};

}  // namespace trackway
