#pragma once
// Puts the UI area into an engine: canvases, rect transforms, texts, images, buttons, scrollbars, the event
// system and 3-D texts, the font and sprite asset loaders, and the UI's bookkeeping of graphics and event
// systems.
namespace trackway {

class ComponentRegistry;
class Engine;

void RegisterUiEngineComponents(ComponentRegistry& registry);
void InstallUi(Engine& engine);

}  // namespace trackway
