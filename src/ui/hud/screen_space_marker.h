#pragma once
// An arrow at the screen edge that points at an off-screen target, with the target's distance beyond the
// edge; it fades in while the target is off screen and out when it comes back. Following the craft, it also
// switches the craft's brake on while the craft is off screen and off when it is back.
#include "platform/core/fields.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace trackway {

class CraftController;
class GameObject;
class Graphic;
class Text;

class ScreenSpaceMarker : public MonoBehaviour {
  TRACKWAY_COMPONENT(ScreenSpaceMarker, MonoBehaviour)

 public:
  static constexpr float kEdgeShare = 0.95f;
  static constexpr float kFadeInRate = 4.0f;
  static constexpr float kFadeOutRate = 5.0f;

  // ---- scene data ----
  Ref<GameObject> target;
  Ref<Text> distanceText;  // optional
  bool followCraft = false;
  float margin = 0.07f;
  // ---- state ----
  Ref<Graphic> arrow;
  Vector3 screenCentre;
  Vector3 edgeBounds;
  Color shownColour;
  Color hiddenColour;
  float fade = 0.0f;
  Ref<CraftController> craft;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

 private:
  void SetText(const std::string& s);
  void SetBrake(bool on);
};

}  // namespace trackway
