#pragma once
// A scene with one particle manager calculating in place, and systems built in code on the transform
// source of their own object, simulating in world space with a fixed random seed.
#include <functional>

#include "particles/particle_components.h"
#include "particles/particle_config.h"
#include "particles/particle_manager.h"
#include "particles/particle_simulator.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "support/scene_fixture.h"

namespace trackway::testing {

// A two-vertex skinned mesh on three bones one unit apart: vertex 0 weighted fully on bone 2, vertex 1 on
// bone 0.
struct SkinnedBody {
  Mesh mesh;
  std::vector<Ref<Transform>> bones;
  std::vector<Matrix4x4> bindposes;
  GameObject* body = nullptr;
};

class ParticleFixture : public SceneFixture {
 protected:
  ParticleFixture() {
    AddRegistration(RegisterParticleComponents);
    GameObject* go = Create("Manager");
    manager_ = go->AddComponent<ParticleManager>();
    manager_->threadMode = kThreadInline;
  }

  ParticleManager& manager() { return *manager_; }

  // The system is woken after setup has run, as a scene's object is.
  ParticleSimulator* MakeSystem(const std::function<void(ParticleSimulator&)>& setup,
                                const char* name = "System") {
    GameObject* go = Create(name);
    go->SetActive(false);
    auto* engine = go->AddComponent<ParticleSystem>();
    engine->setSimulationSpace(ParticleSystemSimulationSpace::World);
    go->AddComponent<ParticleSystemRenderer>();
    auto* s = go->AddComponent<ParticleSimulator>();
    s->source = kSourceTransform;
    s->sourceTransform = go->transform();
    s->SetRandomSeed(7);
    setup(*s);
    go->SetActive(true);
    return s;
  }

  // Runs frames until the system is ready (at most 10).
  void WaitReady(ParticleSimulator& s) {
    for (int i = 0; i < 10 && !s.IsReady(); ++i) RunFrames(1);
    ASSERT_TRUE(s.IsReady());
  }

  void BuildSkinnedBody(SkinnedBody& b) {
    b.mesh.setVertices({{1, 0, 0}, {0, 1, 0}});
    BoneWeight onTwo;
    onTwo.boneIndex0 = 2;
    onTwo.weight0 = 1.0f;
    BoneWeight onZero;
    onZero.weight0 = 1.0f;
    ASSERT_TRUE(b.mesh.setBoneWeights({onTwo, onZero}));
    for (int k = 0; k < 3; ++k) {
      Transform* t = Create("Bone")->transform();
      t->setPosition(Vector3(0, static_cast<float>(k), 0));
      b.bones.emplace_back(t);
      b.bindposes.push_back(t->worldToLocalMatrix());
    }
    b.mesh.setBindposes(b.bindposes);
    b.body = Create("Body");
    auto* renderer = b.body->AddComponent<SkinnedMeshRenderer>();
    renderer->setSharedMesh(&b.mesh);
    renderer->setBones(b.bones);
  }

  static bool Parked(const ParticleSimulator& s, int i) {
    return s.cache->positions[i].y == particle_config::kParkingPosition.y;
  }

 private:
  ParticleManager* manager_ = nullptr;
};

}  // namespace trackway::testing
