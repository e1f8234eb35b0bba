#pragma once
// Puts the render area into an engine: renderers, mesh filters and particle systems, the material and mesh
// asset loaders, and the render system's frame step.
namespace trackway {

class ComponentRegistry;
class Engine;

void RegisterRenderComponents(ComponentRegistry& registry);
void InstallRender(Engine& engine);

}  // namespace trackway
