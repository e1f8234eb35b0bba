#pragma once
// Puts the physics area into an engine: its component types, so that scene data can name them, and the
// physics world that runs in the fixed step.
namespace trackway {

class ComponentRegistry;
class Engine;

void RegisterPhysicsComponents(ComponentRegistry& registry);
// Registers the components and adds the physics world module.
void InstallPhysics(Engine& engine);

}  // namespace trackway
