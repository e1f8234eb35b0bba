#pragma once
// Registers the component types of the objects that ride splines beside the track and of the scenery motion.
namespace trackway {

class ComponentRegistry;

void RegisterRiderComponents(ComponentRegistry& registry);

}  // namespace trackway
