#pragma once
// Registers the component types of the game's subsystems, so that scene data can name them.
#include "platform/core/component_registry.h"

namespace trackway {

void RegisterFlowComponents(ComponentRegistry& registry);
void RegisterTrackComponents(ComponentRegistry& registry);
void RegisterProgressComponents(ComponentRegistry& registry);
void RegisterUiComponents(ComponentRegistry& registry);

// All of the above.
void RegisterGameComponents(ComponentRegistry& registry);

}  // namespace trackway
