#pragma once
// Registers the component types of the save storage subsystem, so that scene data can name them.
namespace trackway {

class ComponentRegistry;

void RegisterStorageComponents(ComponentRegistry& registry);

}  // namespace trackway
