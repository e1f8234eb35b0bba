#pragma once
// Registers the component types of the menu and HUD subsystem, so that scene data can name them.
namespace trackway {

class ComponentRegistry;

void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace trackway
