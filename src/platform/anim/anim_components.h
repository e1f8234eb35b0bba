#pragma once
// Puts the animation area into an engine: the Animator type, the controller asset loader and the animation
// system that advances states each frame.
namespace trackway {

class ComponentRegistry;
class Engine;

void RegisterAnimComponents(ComponentRegistry& registry);
void InstallAnimation(Engine& engine);

}  // namespace trackway
