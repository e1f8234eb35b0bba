/*
 * Adds the UI to an engine in three steps: the component types, the UiSystem module, then the font
 * and sprite loaders that work through that module. Those loaders and Resources::Load end in the
 * same UiSystem methods, so they share its caches.
 */
#include "platform/ui/ui_components.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font.h"
#include "platform/ui/gui_text.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/text_mesh.h"
#include "platform/ui/ui_system.h"

namespace trackway {

void RegisterUiEngineComponents(ComponentRegistry& registry) {
  registry.Register<Canvas>();
  registry.Register<RectTransform>();
  registry.Register<Text>();
  registry.Register<GuiText>();
  registry.Register<Image>();
  registry.Register<RawImage>();
  registry.Register<Selectable>();
  registry.Register<Button>();
  registry.Register<Scrollbar>();
  registry.Register<EventSystem>();
  registry.Register<TextMesh>();
}

void InstallUi(Engine& engine) {
  RegisterUiEngineComponents(engine.components());
  auto* system = engine.AddModule(std::make_unique<UiSystem>(engine));
  // The loaders hold a plain pointer to the module and must not run once it is gone. A
  // ContentError from a malformed file passes through them to the caller, whereas Resources::Load
  // logs it and gives null.
  engine.RegisterAssetLoader(Font::kTypeName,
                             [system](const std::string& path) -> Object* { return system->LoadFont(path); });
  engine.RegisterAssetLoader(
      Sprite::kTypeName, [system](const std::string& path) -> Object* { return system->LoadSprite(path); });
}

}  // namespace trackway
