#pragma once
// Registers the component types of the game-flow subsystem, so that scene data can name them.
namespace trackway {

class ComponentRegistry;

void RegisterFlowComponents(ComponentRegistry& registry);

}  // namespace trackway
