#pragma once
// Puts the audio area into an engine: sources and the listener, the clip asset loader and the audio system.
namespace trackway {

class ComponentRegistry;
class Engine;

void RegisterAudioComponents(ComponentRegistry& registry);
void InstallAudio(Engine& engine);

}  // namespace trackway
