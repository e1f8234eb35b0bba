#pragma once
// The in-run HUD's element groups by HUD state. SetMode maps the state through a packed table to a layout
// and switches the nineteen elements of that layout: each is turned on, off, or left as it was. Two control
// markers flash on request (Blink) and light up at the start of a run on two levels (a fade in, a hold, a
// fade out), independently of the HUD state.
#include "platform/core/fields.h"
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"

namespace trackway {

class Graphic;
class ObjectSetActive;
class SharePanel;

class HudModeLayout : public MonoBehaviour {
  TRACKWAY_COMPONENT(HudModeLayout, MonoBehaviour)

 public:
  // The layout of state s is the 3-bit entry at bit 3 * (s - 1): states 1..7 give 2, 2, 3, 4, 5, 6, 7.
  static constexpr int kLayoutTable = 0x1F58D2;
  static constexpr int kFirstState = 1;
  static constexpr int kLastState = 7;
  // The layouts (states 1 and 2 share kLayoutMenuOrRunning).
  enum LayoutCode : int {
    kLayoutNone = 0,
    kLayoutMenuOrRunning = 2,
    kLayoutPaused = 3,
    kLayoutCrashed = 4,
    kLayoutRunOver = 5,
    kLayoutOptions = 6,
    kLayoutContinue = 7,
  };
  static constexpr float kHighlightTime = 2.5f;
  static constexpr float kBlinkFrequency = 30.0f;
  static constexpr float kAltLayoutShift = 10.0f;

  // ---- elements (scene data) ----
  Ref<GameObject> pauseGroup;
  Ref<GameObject> pauseDistanceGroup;
  Ref<GameObject> continueGroup;
  Ref<GameObject> controlMarkerA;
  Ref<GameObject> controlMarkerB;
  Ref<GameObject> runningGroup;
  Ref<SharePanel> sharePanel;
  Ref<ObjectSetActive> runOverGroup;
  Ref<ObjectSetActive> hudGroupH;
  Ref<ObjectSetActive> hudGroupI;
  Ref<ObjectSetActive> hudGroupJ;
  Ref<ObjectSetActive> nextLevelGroup;
  Ref<ObjectSetActive> hudGroupL;
  Ref<ObjectSetActive> hudGroupM;
  Ref<ObjectSetActive> continueOfferGroup;
  Ref<ObjectSetActive> continuePromptGroup;
  Ref<ObjectSetActive> hudGroupP;
  Ref<ObjectSetActive> runOverExtraGroup;
  Ref<ObjectSetActive> noContinueGroup;
  // ---- state ----
  Ref<Graphic> markerGraphicA;
  Ref<Graphic> markerGraphicB;
  Color markerColour{1.0f, 1.0f, 1.0f, 0.45f};
  float fadeTimer = 0.0f;
  float blinkTimer = 0.0f;
  Color clearColour{1.0f, 1.0f, 1.0f, 0.0f};
  Color litColour{1.0f, 1.0f, 1.0f, 0.45f};
  bool blinkA = false;
  bool blinkB = false;
  // The state last given to SetMode (0 before the first).
  int Mode = 0;

  void Reflect(Fields& f) override;

  // The layout of a HUD state (kLayoutNone outside 1..7).
  static int LayoutOf(int state);
  // Switches the elements of the state's layout; a state outside 1..7 changes nothing.
  void SetMode(int state);
  // The chosen markers flash for the time given; a time of 0 or less clears both at once.
  void Blink(bool a, bool b, float seconds);

  void Start() override;
  void Update() override;

 private:
  void ApplyMarkers(const Color& colour, bool a, bool b);
};

}  // namespace trackway
