#pragma once
// Colours and fades of texts: a colour setting pushed into a 3-D text (or else its material) whenever it
// changes, that colour's alpha driven by the object's horizontal place on screen, a text kept equal to a
// source text, and a legacy screen text pulsing between full colour and half alpha once a second.
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"

namespace trackway {

class Camera;
class Fields;
class GuiText;
class Renderer;
class Text;
class TextMesh;

class TextMeshColorFade : public MonoBehaviour {
  TRACKWAY_COMPONENT(TextMeshColorFade, MonoBehaviour)

 public:
  Color Colour = Color(1, 1, 1, 1);
  Ref<trackway::Renderer> Renderer;
  Ref<trackway::TextMesh> TextMesh;
  bool HasColourProperty = false;
  Color LastColour = Color(0, 0, 0, 0);

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class ScreenPositionFade : public MonoBehaviour {
  TRACKWAY_COMPONENT(ScreenPositionFade, MonoBehaviour)

 public:
  static constexpr float kEdgeAlpha = 0.25f;
  static constexpr float kSlope = 2.4f;
  static constexpr float kEaseRate = 2.0f;

  Ref<TextMeshColorFade> Target;
  Ref<trackway::Camera> Camera;
  Color BaseColour;

  // The alpha aimed for at a horizontal viewport position: kEdgeAlpha at both edges, 1.45 at the centre.
  static float AlphaAt(float viewportX);

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class TextMeshStyleCopier : public MonoBehaviour {
  TRACKWAY_COMPONENT(TextMeshStyleCopier, MonoBehaviour)

 public:
  Ref<Text> SourceText;
  Ref<trackway::TextMesh> SourceMesh;
  Ref<Text> TargetText;
  Ref<trackway::TextMesh> TargetMesh;
  bool MeshMode = false;

  void Reflect(Fields& f) override;
  void Awake() override;
  void Start() override { Copy(); }
  void Update() override { Copy(); }
  void Copy();
};

class GuiTextFade : public MonoBehaviour {
  TRACKWAY_COMPONENT(GuiTextFade, MonoBehaviour)

 public:
  static constexpr float kFadedAlpha = 0.5f;

  Ref<trackway::GuiText> GuiText;
  Color Colour;
  Color FadedColour;

  void Start() override;
  void Update() override;
};

}  // namespace trackway
