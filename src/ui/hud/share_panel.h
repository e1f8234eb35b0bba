#pragma once
// The HUD panel of the pause and run-over screens that records runs and posts a screenshot of the game. The
// record and stop buttons are offered on distance and objective levels while the system recorder is
// available; a post hides the options (outside the pause), takes the screenshot at the end of the frame and
// hands it to the network's composer, whose result opens the options again.
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/event.h"
#include "platform/core/mono_behaviour.h"
#include "platform/native/native_result.h"
#include "platform/native/native_services.h"

namespace trackway {

class RunController;

class SharePanel : public MonoBehaviour {
  TRACKWAY_COMPONENT(SharePanel, MonoBehaviour)

 public:
  Ref<RunController> Controller;
  Ref<Behaviour> OptionsComponent;
  Ref<Animator> PanelAnimator;
  Ref<GameObject> OptionsObject;
  Ref<GameObject> RecordButton;
  Ref<GameObject> StopButton;
  bool Visible = false;

  void Reflect(Fields& f) override;

  void SetVisible(bool visible);
  void RefreshButtons();
  void ShowShareOptions(bool show);
  void OnPostResult(const NativeResult& result);
  void PostToFacebook();
  void PostToTwitter();
  void ToggleRecording(bool start);
  static std::string ShareText();
  // Scene events of the panel's buttons: "PostToFacebook", "PostToTwitter", "ToggleRecording" (bool start)
  // and "RefreshButtons".
  bool OnMessage(const std::string& name, const std::any& arg) override;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Coroutine PostRoutine(SocialNetwork network);
  EventSubscription twitterSub_, facebookSub_;
};

}  // namespace trackway
