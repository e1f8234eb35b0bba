/*
 * Adds the three developer component types to the registry the caller hands in, which keeps their
 * headers out of the caller's own includes.
 */
#include "devtools/developer_components.h"

#include "devtools/carousel_developer_actions.h"
#include "devtools/level_map_developer_actions.h"
#include "devtools/menu_screen_developer_actions.h"
#include "platform/core/component_registry.h"

namespace trackway {

void RegisterDeveloperComponents(ComponentRegistry& registry) {
  registry.Register<LevelMapDeveloperActions>();
  registry.Register<MenuScreenDeveloperActions>();
  registry.Register<CarouselDeveloperActions>();
}

}  // namespace trackway
