// The manager's static operations for snapshot holders and splines held by other components.
#include "particles/bezier_spline.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/core/game_object.h"
#include "platform/render/particle_system.h"

namespace trackway {

BezierSpline* ParticleManager::CreateSplineFor(Ref<BezierSpline>& splineRef) {
  BezierSpline* spline = CreateSpline();
  spline->Reset();
  splineRef = spline;
  return spline;
}

ParticleSimulator* ParticleManager::CreateSnapshotHolder() {
  // The object stays inactive, so the holder never wakes, registers, starts or is pushed.
  GameObject* go = GameObject::Create(particle_config::kSnapshotHolderName);
  go->SetActive(false);
  go->AddComponent<ParticleSystem>();
  auto* renderer = go->AddComponent<ParticleSystemRenderer>();
  auto* holder = go->AddComponent<ParticleSimulator>();
  holder->isSnapshotHolder = true;
  holder->self = holder;
  holder->gameObjectRef = go;
  holder->transformRef = go->transform();
  holder->rendererRef = renderer;
  holder->engineSystem = go->GetComponent<ParticleSystem>();
  holder->engineRenderer = renderer;
  return holder;
}

}  // namespace trackway
