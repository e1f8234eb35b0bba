/*
 * Each frame, Poll takes the craft's x and then walks one list for each kind of component. Most
 * kinds are reduced to a small signature of numbers (a pose, a colour, an offset, a switch) which
 * goes to SayFirstActs together with a function that words the place. Text copiers have a loop of
 * their own, as their test is a text being present and their line quotes it. The lists are members
 * because what was already seen has to last from one frame to the next.
 */
#pragma once
// What the player prints about the scenery that moves or animates itself by simple time functions, the
// objects that follow or turn after others (the craft, the camera) and the texts that fade: one line for each
// object, the first time it acts, naming its kind; a text copier names the text it shows once it has copied
// one.
#include <fmt/format.h>

#include <string>

#include "first_acts.h"
#include "flow/camera/camera_followers.h"
#include "platform/core/engine.h"
#include "platform/render/renderer.h"
#include "platform/ui/gui_text.h"
#include "platform/ui/text_mesh.h"
#include "run_report.h"
#include "track/scenery/fixed_step_motion.h"
#include "track/scenery/scenery_aim.h"
#include "track/scenery/scenery_motion.h"
#include "track/visuals/material_pulses.h"
#include "track/visuals/material_scrollers.h"
#include "track/visuals/text_fades.h"
#include "watched_craft.h"

namespace trackway {

class SceneryMotionReport {
 public:
  // After each frame.
  void Poll() {
    // Until the craft is found there is no x to print, so the frame ends here with no list
    // refreshed.
    if (!craft_.Find()) return;
    x_ = craft_.x();
    // Generic because each list holds another component type; sign turns one object into its
    // signature. The place is passed as a function that reads x_ when called, so x_ must be set
    // before the first Watch.
    const auto Watch = [this](auto& list, auto sign) {
      SayFirstActs(list, sign, [this] { return fmt::format("x {:.1f}", x_); });
    };
    Watch(bobbing_, PoseOf<Bobbing>);
    Watch(wobbles_, PoseOf<Wobble>);
    Watch(spinners_, PoseOf<Spinner>);
    Watch(pulses_, PoseOf<RandomScalePulse>);
    Watch(translators_, PoseOf<FixedStepTranslator>);
    Watch(aims_, PoseOf<LookAtTarget>);
    Watch(craftAims_, PoseOf<LookAtCraft>);
    Watch(followers_, PoseOf<PositionFollower>);
    Watch(localFollowers_, PoseOf<LocalPositionFollower>);
    Watch(slerps_, PoseOf<SlerpFollow>);
    Watch(smoothFollowers_, PoseOf<SmoothFollowCamera>);
    Watch(rotationLerps_, PoseOf<LocalRotationLerp>);
    // A tilt turns the objects under it.
    Watch(tilts_, [](const CameraTilt& t) {
      // Only the first child's pose is read, not the tilt's own; a tilt without children gives the
      // same empty signature in each frame.
      const Transform* own = t.transform();
      return own->childCount() > 0 ? PoseOfTransform(own->GetChild(0)) : ActSignature{};
    });
    // The colour the mesh really shows is preferred; the component's own value stands in only when
    // it has no mesh.
    Watch(colourFades_,
          [](const TextMeshColorFade& f) { return Colour(f.TextMesh ? f.TextMesh->color() : f.Colour); });
    Watch(screenFades_,
          [](const ScreenPositionFade& f) { return f.Target ? Colour(f.Target->Colour) : ActSignature{}; });
    Watch(guiFades_,
          [](const GuiTextFade& f) { return f.GuiText ? Colour(f.GuiText->color()) : ActSignature{}; });
    // Starting at false means a copier whose text is already there when first looked up still gets
    // its line.
    copiers_.Refresh([](const TextMeshStyleCopier&) { return false; });
    for (auto& w : copiers_.entries()) {
      const TextMesh* mesh = w.object->TargetMesh.get();
      // A missing mesh or empty text leaves the flag false, so the copier is tried again next
      // frame.
      if (w.seen || !mesh || mesh->text().empty()) continue;
      w.seen = true;
      run_report_detail::Say(
          fmt::format("text copier {} shows \"{}\" at x {:.1f}", w.object->name(), mesh->text(), x_));
    }
    Watch(scrollers_, [](const UvScroller& s) { return ActSignature{s.Offset.x, s.Offset.y}; });
    Watch(fadingScrollers_, [](const FadingTextureScroller& s) {
      return ActSignature{s.Offset.x, s.Offset.y};
    });
    Watch(timedScrollers_, [](const TimedOffsetScroller& s) {
      return ActSignature{s.Current.x, s.Current.y};
    });
    Watch(materialPulses_, [](const MaterialPulse& p) { return ActSignature{p.Pulse}; });
    // A missing renderer reads as 0, the same as one switched off.
    Watch(blinks_, [](const RandomBlink& b) {
      return ActSignature{b.Renderer && b.Renderer->enabled() ? 1.0f : 0.0f};
    });
  }

 private:
  // Alpha is part of the signature, so a fade from (1, 1, 1, 1) to (1, 1, 1, 0.5) changes it
  // although the red, green and blue stay equal.
  static ActSignature Colour(const Color& c) { return {c.r, c.g, c.b, c.a}; }

  WatchedCraft craft_;
  float x_ = 0.0f;
  WatchedObjects<Bobbing, FirstActSeen> bobbing_;
  WatchedObjects<Wobble, FirstActSeen> wobbles_;
  WatchedObjects<Spinner, FirstActSeen> spinners_;
  WatchedObjects<RandomScalePulse, FirstActSeen> pulses_;
  WatchedObjects<FixedStepTranslator, FirstActSeen> translators_;
  WatchedObjects<LookAtTarget, FirstActSeen> aims_;
  WatchedObjects<LookAtCraft, FirstActSeen> craftAims_;
  WatchedObjects<PositionFollower, FirstActSeen> followers_;
  WatchedObjects<LocalPositionFollower, FirstActSeen> localFollowers_;
  WatchedObjects<SlerpFollow, FirstActSeen> slerps_;
  WatchedObjects<SmoothFollowCamera, FirstActSeen> smoothFollowers_;
  WatchedObjects<LocalRotationLerp, FirstActSeen> rotationLerps_;
  WatchedObjects<CameraTilt, FirstActSeen> tilts_;
  WatchedObjects<TextMeshColorFade, FirstActSeen> colourFades_;
  WatchedObjects<ScreenPositionFade, FirstActSeen> screenFades_;
  WatchedObjects<GuiTextFade, FirstActSeen> guiFades_;
  WatchedObjects<TextMeshStyleCopier, bool> copiers_;
  WatchedObjects<UvScroller, FirstActSeen> scrollers_;
  WatchedObjects<TimedOffsetScroller, FirstActSeen> timedScrollers_;
  WatchedObjects<FadingTextureScroller, FirstActSeen> fadingScrollers_;
  WatchedObjects<MaterialPulse, FirstActSeen> materialPulses_;
  WatchedObjects<RandomBlink, FirstActSeen> blinks_;
};

}  // namespace trackway
