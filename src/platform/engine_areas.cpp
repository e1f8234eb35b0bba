/*
 * Fits a bare engine with its areas by handing it to each area's install function in turn. What
 * has no such function of its own is added here directly: the spline components, the input module,
 * the pointer messages and the text asset loaders.
 */
#include "platform/engine_areas.h"

#include "platform/analytics/analytics_system.h"
#include "platform/anim/anim_components.h"
#include "platform/audio/audio_components.h"
#include "platform/core/engine.h"
#include "platform/input/pointer_messages.h"
#include "platform/input/standalone_input_module.h"
#include "platform/l10n/l10n_components.h"
#include "platform/native/native_services.h"
#include "platform/net/net_system.h"
#include "platform/physics/physics_components.h"
#include "platform/render/render_components.h"
#include "platform/spline/track_spline.h"
#include "platform/storage/resources.h"
#include "platform/tween/tween_manager.h"
#include "platform/ui/ui_components.h"

namespace trackway {

namespace {

// Text assets named in data as {"resource": path}, for fields of type TextAsset or Object.
void InstallStorage(Engine& engine) {
  // The explicit Object* return type lets the same lambda serve both names, so a field typed as
  // plain Object also receives a text asset.
  auto loadText = [](const std::string& path) -> Object* { return Resources::LoadTextAsset(path); };
  engine.RegisterAssetLoader("TextAsset", loadText);
  engine.RegisterAssetLoader("Object", loadText);
}

}  // namespace

void InstallEngineAreas(Engine& engine) {
  InstallPhysics(engine);
  InstallAnimation(engine);
  InstallRender(engine);
  InstallAudio(engine);
  InstallTween(engine);
  InstallUi(engine);
  InstallLocalization(engine);
  InstallNet(engine);
  InstallAnalytics(engine);
  InstallNative(engine);
  InstallStorage(engine);
  RegisterSplineComponents(engine.components());
  engine.components().Register<StandaloneInputModule>();
  // Ownership of the module passes to the engine.
  engine.AddModule(std::make_unique<PointerMessages>());
}

}  // namespace trackway
