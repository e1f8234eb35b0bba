#pragma once
// The UI area of one engine: the font and sprite resources, the enabled event systems (the current one is
// the one enabled last) and the enabled graphics that can be hit by the pointer, kept current as they are
// enabled and disabled.
#include <set>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/storage/json_asset.h"
#include "platform/ui/font.h"
#include "platform/ui/sprite.h"

namespace trackway {

class EventSystem;
class Graphic;

class UiSystem final : public EngineModule {
 public:
  explicit UiSystem(Engine& engine) : engine_(engine) {}
  static UiSystem* Of(Engine* engine);
  static UiSystem* Current() { return Of(Engine::CurrentOrNull()); }

  // content/resources/PATH.font.json and PATH.sprite.json, loaded once; null when missing; ContentError
  // when malformed (a malformed file is not kept, so it is never handed out).
  Font* LoadFont(const std::string& path);
  Sprite* LoadSprite(const std::string& path);
  // How many font files were read so far (each path once).
  int fontLoads() const { return fontLoads_; }

  EventSystem* currentEventSystem() const;
  void AddEventSystem(EventSystem* e);
  void RemoveEventSystem(EventSystem* e);

  void AddGraphic(Graphic* g);
  void RemoveGraphic(Graphic* g);
  // The graphic hit at a screen point: among enabled raycast targets on active objects under an enabled
  // canvas whose screen rectangle holds the point, the one of the highest canvas sorting order, and of those
  // the one created last (drawn on top). Null when none.
  Graphic* GraphicAt(float x, float y) const;

  void OnObjectDestroyed(Object* object) override;
  bool WatchesDestroyOf(const Object* object) const override;

 private:
  Engine& engine_;
  JsonAssetCache<Font> fonts_{"font"};
  JsonAssetCache<Sprite> sprites_{"sprite"};
  std::set<int> loadedFonts_;  // instance ids of the fonts read so far
  int fontLoads_ = 0;
  std::vector<Ref<EventSystem>> eventSystems_;
  std::vector<Ref<Graphic>> graphics_;
};

}  // namespace trackway
