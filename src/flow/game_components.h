#pragma once
// Registers the component types of every game subsystem (storage, flow, track, progress, ui), so that scene
// data can name them.
namespace trackway {

class ComponentRegistry;

void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace trackway
