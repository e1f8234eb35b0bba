#pragma once
// The camera rig of the main menu and the level map: it rides the map spline from the main-menu view
// (position 0) out over the map. A horizontal drag gives it a velocity that coasts out along the spline and
// eases to rest; automatic moves bring it to a node or back to the start; three UI layers slide with it as a
// parallax; crossing kBackThreshold switches the menu screen between its main and its level-map mode.
#include "platform/core/coroutine.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/vector3.h"

namespace trackway {

class Animator;
class Behaviour;
class MenuScreen;
class RectTransform;
class TrackSpline;
class UnlockInfoPopup;

class MapScroller : public MonoBehaviour {
  TRACKWAY_COMPONENT(MapScroller, MonoBehaviour)

 public:
  // Away from the start past this fraction the back control is on and the menu is in its level-map mode.
  static constexpr float kBackThreshold = 0.025f;
  // Coasting forward stops at this fraction unless the path builder sets a limit.
  static constexpr float kDefaultScrollLimit = 0.94f;
  // A limit set from a point stops this fraction before it.
  static constexpr float kLimitMargin = 0.01f;
  // A drag: velocity = min(|dx| x kDragScale, kDragCap) x kDragSpeed world units per second.
  static constexpr float kDragScale = 0.005f;
  static constexpr float kDragCap = 0.45f;
  static constexpr float kDragSpeed = 700.0f;
  // The coast loses kCoastDecay of its share per second and stops below kRestVelocity.
  static constexpr float kCoastDecay = 0.9f;
  static constexpr float kRestVelocity = 0.005f;
  static constexpr float kCoastFollow = 25.0f;
  // A return to the start ends when the position is within kStartTolerance of 0, or after kReturnTimeout
  // seconds whatever the position, so a press is never ignored for good; meanwhile it runs in
  // kReturnSlice-second slices.
  static constexpr float kStartTolerance = 1e-4f;
  static constexpr float kReturnTimeout = 3.0f;
  static constexpr float kReturnSlice = 0.05f;
  static constexpr float kReturnSpeed = 8.5f;
  static constexpr float kReturnDuration = 1.0f;
  static constexpr float kReturnOvershootX = 2.0f;
  // An automatic move's speed: kMoveSpeedBase - kMoveSpeedPerSecond x its duration.
  static constexpr float kMoveSpeedBase = 11.0f;
  static constexpr float kMoveSpeedPerSecond = 2.5f;
  // The return mode of the main-menu screen: a move towards the first layer's anchored position.
  static constexpr float kReturnAlongLayer = -1.0f;
  // The parallax of the three layers.
  static constexpr float kLayerAMin = -1000.0f;
  static constexpr float kLayerAScale = -40000.0f;
  static constexpr float kLayerBScale = 20000.0f;
  static constexpr float kLayerBOffset = -500.0f;
  static constexpr float kLayerCTop = 100.0f;
  static constexpr float kLayerCScale = 4000.0f;
  static constexpr float kLayerCAltLayoutDrop = 10.0f;

  Ref<TrackSpline> spline;
  float startPosition = 0.0f;
  float velocity = 0.0f;
  // On while the rig is away from the start; without one (a map's prefab cannot point at the menu's back
  // button) the position alone tells.
  Ref<Behaviour> backControl;
  Ref<RectTransform> layerA;
  Ref<RectTransform> layerB;
  Ref<RectTransform> layerC;
  // The menu whose mode the scroll follows and switches; without one, the menu that holds the map
  // (MenuScreen::Instance()), since a map's prefab cannot point at the menu it is placed in.
  Ref<MenuScreen> menuScreen;
  Ref<Behaviour> mapAudio;
  Ref<UnlockInfoPopup> infoPopup;
  Ref<GameObject> blocker;
  Vector3 lastMouse;
  float autoTimer = 0.0f;
  Ref<Animator> hintAnimator;
  float autoSpeed = 5.0f;
  float autoDuration = 0.0f;
  Vector3 autoTarget;
  bool returningToStart = false;
  float scrollLimit = kDefaultScrollLimit;
  float position = 0.0f;
  bool pressed = false;
  bool held = false;
  bool locked = false;
  float releaseVelocity = 0.0f;
  float coastFactor = 0.0f;
  Vector3 coastTarget;

  // An automatic move to the spline point nearest to the point, over the duration.
  void MoveTo(const Vector3& point, float duration);
  // Whether the rig is away from the start: the back control's state, or without one the position.
  bool Away() const;
  // Back to the start (only while away): kReturnAlongLayer moves towards the first layer's
  // anchored position in 1 s; any other mode runs the return to position 0. Presses cannot interrupt it.
  void ReturnToStart(float mode);
  // The forward limit: just before the spline point nearest to the point.
  void SetFromPoint(const Vector3& point);
  void ResetScrollLimit() { scrollLimit = kDefaultScrollLimit; }
  float Position() const { return position; }
  void SetPosition(float p) { position = p; }
  const Vector3& Target() const { return autoTarget; }
  bool AutoMoving() const { return autoTimer > 0.0f; }

  // Whether the pointer is over a selected UI control (the event system's test), where map presses do
  // nothing.
  static bool IsPointerOverUi();

  Coroutine StartRoutine();
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  // Scene events: "ReturnToStart" (float or int mode, 0 without one), "ResetScrollLimit".
  bool OnMessage(const std::string& name, const std::any& arg) override;
  void Reflect(Fields& f) override;

 private:
  bool SplineReady() const;
  MenuScreen* Menu() const;
  bool InDragMode() const;
  void AutoMoveStep();
  void Drag();
  void Coast(float delta);
  void UpdateLayers();
  void DisableHint();

  float returnElapsed_ = 0.0f;
};

}  // namespace trackway
