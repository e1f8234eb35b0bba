/*
 * Loads fonts and sprites through per-path caches and tracks the enabled event systems and
 * graphics. Components add and remove themselves as they are enabled and disabled, and destruction
 * removes them too. The lists hold references that can turn null, so lookups skip such entries and
 * removals sweep them out.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/storage/json_asset.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

namespace trackway {

UiSystem* UiSystem::Of(Engine* engine) { return engine ? engine->GetModule<UiSystem>() : nullptr; }

Font* UiSystem::LoadFont(const std::string& path) {
  Font* font = fonts_.Load(engine_, path);
  // The insert succeeds only the first time a font is seen, so a cached font is neither counted
  // nor has its material renamed again.
  if (font && loadedFonts_.insert(font->GetInstanceID()).second) {
    ++fontLoads_;
    font->material()->setName(font->name() + " Material");
  }
  return font;
}

Sprite* UiSystem::LoadSprite(const std::string& path) { return sprites_.Load(engine_, path); }

EventSystem* UiSystem::currentEventSystem() const {
  for (auto it = eventSystems_.rbegin(); it != eventSystems_.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}

void UiSystem::AddEventSystem(EventSystem* e) {
  // Removing first avoids a duplicate and moves a re-enabled system to the end, where
  // currentEventSystem looks first.
  RemoveEventSystem(e);
  eventSystems_.emplace_back(e);
}

void UiSystem::RemoveEventSystem(EventSystem* e) {
  std::erase_if(eventSystems_, [e](const Ref<EventSystem>& r) { return !r || r.get() == e; });
}

void UiSystem::AddGraphic(Graphic* g) {
  RemoveGraphic(g);
  graphics_.emplace_back(g);
}

void UiSystem::RemoveGraphic(Graphic* g) {
  std::erase_if(graphics_, [g](const Ref<Graphic>& r) { return !r || r.get() == g; });
}

Graphic* UiSystem::GraphicAt(float x, float y) const {
  Graphic* best = nullptr;
  int bestOrder = 0;
  for (const Ref<Graphic>& ref : graphics_) {
    Graphic* g = ref.get();
    if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
    Canvas* canvas = g->canvas();
    RectTransform* rt = g->rectTransform();
    if (!canvas || !rt || !canvas->isActiveAndEnabled() || !canvas->screenSpace()) continue;
    if (!rt->screenRect().Contains(Vector2(x, y))) continue;
    const int order = canvas->sortingOrder;
    // The first hit is taken whatever its order, so negative sorting orders work. On canvases of
    // order 2, instance 55 beats instance 40; instance 10 on a canvas of order 3 beats both.
    if (!best || order > bestOrder || (order == bestOrder && g->GetInstanceID() > best->GetInstanceID())) {
      best = g;
      bestOrder = order;
    }
  }
  return best;
}

// Must name the same types that OnObjectDestroyed handles.
bool UiSystem::WatchesDestroyOf(const Object* object) const {
  return dynamic_cast<const Graphic*>(object) || dynamic_cast<const EventSystem*>(object);
}

void UiSystem::OnObjectDestroyed(Object* object) {
  if (auto* g = dynamic_cast<Graphic*>(object)) RemoveGraphic(g);
  if (auto* e = dynamic_cast<EventSystem*>(object)) RemoveEventSystem(e);
}

}  // namespace trackway
