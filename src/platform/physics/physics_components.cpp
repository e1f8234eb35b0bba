/*
 * Registers the physics component types with an engine, then hands it the PhysicsWorld module to
 * own.
 */
#include "platform/physics/physics_components.h"

#include "platform/core/engine.h"
#include "platform/physics/collider_2d.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/rigidbody_2d.h"

namespace trackway {

// Needs only a registry, so the types can be made known without adding a physics world.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register<BoxCollider>();
  registry.Register<SphereCollider>();
  registry.Register<CapsuleCollider>();
  registry.Register<MeshCollider>();
  registry.Register<Rigidbody>();
  registry.Register<BoxCollider2D>();
  registry.Register<CircleCollider2D>();
  registry.Register<Rigidbody2D>();
}

void InstallPhysics(Engine& engine) {
  RegisterPhysicsComponents(engine.components());
  // Until the module is added, PhysicsWorld::Current throws and layer lookups know the built-in
  // names only.
  engine.AddModule(std::make_unique<PhysicsWorld>(engine));
}

}  // namespace trackway
