#pragma once
// The particle framework's component types, for scene and prefab data.
namespace trackway {

class ComponentRegistry;

void RegisterParticleComponents(ComponentRegistry& registry);

}  // namespace trackway
