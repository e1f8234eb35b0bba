#pragma once
// What the player prints about a viewing scene's camera and pointer objects, one line each when it acts: a
// drag camera setting off, beginning its own finish and handing over to its stage sequence (with its local
// x), the stage sequence showing another stage, a tap target placing its copy where the tap's ray hit, and a
// zoom rig turning and zooming its camera.
#include <fmt/format.h>

#include <string>

#include "flow/camera/drag_camera.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "run_report.h"
#include "track/scenery/camera_steering_components.h"
#include "track/spawners/child_placers.h"
#include "ui/menu/stage_sequence_scene.h"
#include "watched_objects.h"

namespace trackway {

class ViewReport {
 public:
  // After each frame.
  void Poll() {
    using run_report_detail::Say;
    drags_.Refresh([](const DragCamera&) { return kAtRest; });
    for (auto& w : drags_.entries()) {
      const DragCamera* d = w.object;
      const float x = d->transform()->localPosition().x;
      const int phase = d->Done               ? kHandedOver
                        : d->Finishing        ? kFinishing
                        : d->Velocity != 0.0f ? kMoving
                                              : kAtRest;
      if (phase <= w.seen) continue;
      w.seen = phase;
      if (phase == kMoving) Say(fmt::format("drag camera {} sets off from local x {:.1f}", d->name(), x));
      if (phase == kFinishing)
        Say(fmt::format("drag camera {} begins its finish at local x {:.1f}", d->name(), x));
      if (phase == kHandedOver)
        Say(fmt::format("drag camera {} hands over to its stage sequence at local x {:.1f}", d->name(), x));
    }
    stages_.Refresh([](const StageSequenceScene& s) { return s.current; });
    for (auto& w : stages_.entries()) {
      const StageSequenceScene* s = w.object;
      if (s->current == w.seen) continue;
      w.seen = s->current;
      const StageSequenceScene::Stage* stage =
          s->current >= 0 && s->current < static_cast<int>(s->stages.size()) ? &s->stages[s->current]
                                                                             : nullptr;
      if (stage)
        Say(fmt::format("stage sequence {} shows stage {} of {}{}", s->name(), s->current + 1,
                        s->stages.size(), stage->root ? " (" + stage->root->name() + ")" : std::string()));
    }
    taps_.Refresh([](const TapRaycastTarget&) { return false; });
    for (auto& w : taps_.entries()) {
      const TapRaycastTarget* t = w.object;
      if (w.seen || !t->Prefab) continue;
      const GameObject* copy = GameObject::Find(t->Prefab->name() + kCopySuffix);
      if (!copy) continue;
      w.seen = true;
      const Vector3 p = copy->transform()->position();
      Say(fmt::format("tap target {} places {} at {:.1f}, {:.1f}, {:.1f}", t->name(), copy->name(), p.x, p.y,
                      p.z));
    }
    zooms_.Refresh([](const CameraZoom& z) { return ZoomSeen{Yaw(z), Fov(z), false, false}; });
    for (auto& w : zooms_.entries()) {
      const CameraZoom* z = w.object;
      if (!w.seen.turned && Yaw(*z) != w.seen.yaw) {
        w.seen.turned = true;
        Say(fmt::format("camera zoom {} turns its rig to yaw {:.1f}", z->name(), Yaw(*z)));
      }
      if (!w.seen.zoomed && Fov(*z) != w.seen.fov) {
        w.seen.zoomed = true;
        Say(fmt::format("camera zoom {} zooms its camera to a field of view of {:.1f}", z->name(), Fov(*z)));
      }
    }
  }

 private:
  // How far a drag camera has come.
  static constexpr int kAtRest = 0;
  static constexpr int kMoving = 1;
  static constexpr int kFinishing = 2;
  static constexpr int kHandedOver = 3;
  static constexpr const char* kCopySuffix = "(Clone)";

  struct ZoomSeen {
    float yaw = 0.0f;
    float fov = 0.0f;
    bool turned = false;
    bool zoomed = false;
  };

  static float Yaw(const CameraZoom& z) { return z.transform()->localEulerAngles().y; }
  static float Fov(const CameraZoom& z) { return z.Camera ? z.Camera->fieldOfView() : 0.0f; }

  WatchedObjects<DragCamera, int> drags_;
  WatchedObjects<StageSequenceScene, int> stages_;
  WatchedObjects<TapRaycastTarget, bool> taps_;
  WatchedObjects<CameraZoom, ZoomSeen> zooms_;
};

}  // namespace trackway
