#pragma once
// What the player prints about the material and renderer effects that set a look once or change it now and
// then, one line each when it shows: a colour flicker started by a scene event (with its mode), an offset
// scroller holding its texture at its two settings, a texture switcher's first switch (naming the texture it
// shows), the render queues a setter gave its materials, and a renderer hider hiding its renderer.
#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_2d.h"
#include "run_report.h"
#include "track/track_config.h"
#include "track/visuals/material_pulses.h"
#include "track/visuals/material_scrollers.h"
#include "track/visuals/renderer_switches.h"
#include "watched_objects.h"

namespace trackway {

class MaterialEffectReport {
 public:
  // After each frame, with the craft's x (none while there is no craft).
  void Poll(std::optional<float> craftX) {
    using run_report_detail::Say;
    // Flickers light up on menus too, with no craft about.
    flickers_.Refresh([](const MaterialColorFlicker& f) { return f.Active; });
    for (auto& w : flickers_.entries()) {
      const MaterialColorFlicker* f = w.object;
      if (f->Active && !w.seen) Say(fmt::format("colour flicker {} starts in mode {}", f->name(), f->Mode));
      w.seen = f->Active;
    }
    if (!craftX) return;
    x_ = *craftX;
    offsets_.Refresh([](const MaterialOffsetScroller&) { return false; });
    for (auto& w : offsets_.entries()) {
      const MaterialOffsetScroller* s = w.object;
      const Vector2 settings{s->OffsetU, s->OffsetV};
      if (w.seen || !s->Material || s->Material->GetTextureOffset(kMainTexture) != settings) continue;
      w.seen = true;
      Say(fmt::format("offset scroller {} holds its texture at offset {:.2f}, {:.2f} at x {:.1f}", s->name(),
                      settings.x, settings.y, x_));
    }
    switchers_.Refresh([](const RandomTextureSwitcher& s) { return s.Index; });
    for (auto& w : switchers_.entries()) {
      const RandomTextureSwitcher* s = w.object;
      if (w.seen < 0 || s->Index == w.seen) continue;
      w.seen = kSaid;
      const Texture2D* shown = s->Material ? s->Material->mainTexture() : nullptr;
      Say(fmt::format("texture switcher {} shows {} ({} of {}) at x {:.1f}", s->name(),
                      shown ? shown->name() : "no texture", s->Index + 1, s->Count, x_));
    }
    queues_.Refresh([](const RenderQueueSetter&) { return false; });
    for (auto& w : queues_.entries()) {
      const RenderQueueSetter* s = w.object;
      const auto* r = s->GetComponent<Renderer>();
      if (w.seen || !r) continue;
      std::string set;
      const std::vector<Material*> materials = r->sharedMaterials();
      for (size_t i = 0; i < materials.size() && i < s->Queues.size(); ++i)
        if (materials[i] && materials[i]->GetInt(track_config::kRenderQueueProperty) == s->Queues[i])
          set += fmt::format("{}{}", set.empty() ? "" : ", ", s->Queues[i]);
      if (set.empty()) continue;
      w.seen = true;
      Say(fmt::format("render queue setter {} puts its materials at queue {}", s->name(), set));
    }
    hiders_.Refresh([](const RendererHider&) { return false; });
    for (auto& w : hiders_.entries()) {
      const auto* r = w.object->GetComponent<Renderer>();
      if (w.seen || !r || r->enabled()) continue;
      w.seen = true;
      Say(fmt::format("renderer hider {} hides its renderer", w.object->name()));
    }
  }

 private:
  static constexpr const char* kMainTexture = "_MainTex";
  static constexpr int kSaid = -1;  // a switcher's first switch was told

  float x_ = 0.0f;
  WatchedObjects<MaterialColorFlicker, bool> flickers_;
  WatchedObjects<MaterialOffsetScroller, bool> offsets_;
  WatchedObjects<RandomTextureSwitcher, int> switchers_;
  WatchedObjects<RenderQueueSetter, bool> queues_;
  WatchedObjects<RendererHider, bool> hiders_;
};

}  // namespace trackway
