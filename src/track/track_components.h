#pragma once
// Registers the component types of the track subsystem, so that scene data can name them.
namespace trackway {

class ComponentRegistry;

void RegisterTrackComponents(ComponentRegistry& registry);

}  // namespace trackway
