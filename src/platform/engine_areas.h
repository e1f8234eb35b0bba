#pragma once
// The composition root of the engine layer. The object model in core/ knows no other area; this one place
// puts every area into an engine: physics, animation, render, audio, tweens, UI, network, analytics, the
// native services, the spline and localisation kits, the input module and the storage area's text assets.
// Whoever makes an Engine (the player, the test fixtures, the benchmarks) calls it once, right after
// construction and before any scene loads.
namespace trackway {

class Engine;

void InstallEngineAreas(Engine& engine);

}  // namespace trackway
