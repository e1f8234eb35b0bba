#pragma once
// Registers the component types of the progress subsystem, so that scene data can name them.
namespace trackway {

class ComponentRegistry;

void RegisterProgressComponents(ComponentRegistry& registry);

}  // namespace trackway
