#pragma once
// The developer's components (the player registers them only with the TRACKWAY_DEVELOPER switch).

namespace trackway {

class ComponentRegistry;

void RegisterDeveloperComponents(ComponentRegistry& registry);

}  // namespace trackway
