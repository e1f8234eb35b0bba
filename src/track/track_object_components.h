#pragma once
// Registers the level dressing types: layouts and variant sets, placers, scatter, mesh builders,
// collectibles, material and renderer effects, placement components and fades.
namespace trackway {

class ComponentRegistry;

void RegisterTrackObjectComponents(ComponentRegistry& registry);

}  // namespace trackway
