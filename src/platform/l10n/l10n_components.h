#pragma once
// Puts the localisation kit into an engine: its language manager component.
namespace trackway {

class ComponentRegistry;
class Engine;

void RegisterLocalizationComponents(ComponentRegistry& registry);
void InstallLocalization(Engine& engine);

}  // namespace trackway
