#include "platform/physics/physics_components.h"

#include "platform/core/engine.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"

namespace trackway {

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<MeshCollider>();
  registry.Register<Rigidbody>();
}

void InstallPhysics(Engine& engine) {
  RegisterPhysicsComponents(engine.components());
  engine.AddModule(std::make_unique<PhysicsWorld>(engine));
}

}  // namespace trackway
