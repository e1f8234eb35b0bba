#pragma once
// A trail with a main and an alternative look on three objects (A and B the main one, C the alternative),
// each on a copy of its material made at Start. Once marked done, the look in use fades out at FadeSpeed
// alpha per second and the object is destroyed when its alpha is gone (at once when there is nothing left
// to fade).
#include "platform/core/game_object.h"
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"

namespace trackway {

class Fields;
class Material;

class MaterialFlash : public MonoBehaviour {
  TRACKWAY_COMPONENT(MaterialFlash, MonoBehaviour)

 public:
  float FadeSpeed = 1.0f;
  Ref<Material> MainMaterial;
  Ref<Material> AltMaterial;
  Ref<GameObject> ObjectA;
  Ref<GameObject> ObjectB;
  Ref<GameObject> ObjectC;
  Ref<Material> AltInstance;
  Ref<Material> MainInstance;
  float MainAlpha = 0.0f;
  Color MainColour;
  Color AltColour;
  float AltAlpha = 0.0f;
  bool Done = false;
  bool Hidden = false;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;

  // Shows the alternative look (object C) when hidden, else the main one (objects A and B).
  void SetHidden(bool hidden);
  // Starts the fade-out.
  void MarkDone();

 private:
  // One fade step of the look in use; returns whether it has faded out.
  bool FadeStep(float dt);
  bool started_ = false;
};

}  // namespace trackway
