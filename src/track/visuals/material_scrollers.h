#pragma once
// Texture offsets that move: a constant scroll while the renderer is enabled, an offset written from two
// (animated) settings, a timed scroll that wraps each component above 1 back to 0, and a one-way vertical
// scroll that fades out and then deactivates its object. Each works on its renderer's own material copy.
#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"

namespace trackway {

class Fields;
class Material;

class UvScroller : public MonoBehaviour {
  TRACKWAY_COMPONENT(UvScroller, MonoBehaviour)

 public:
  Vector2 Speed{1.0f, 0.0f};
  Vector2 Offset = Vector2::zero();

  void Reflect(Fields& f) override;
  void Update() override;
};

// The renderer's own material and its main texture offset: taken at Start, put back to the start offset on
// each enable. The two scrollers below write the offset each frame from their own settings.
class MainTextureOffsetBase : public MonoBehaviour {
  TRACKWAY_COMPONENT(MainTextureOffsetBase, MonoBehaviour)

 public:
  Ref<trackway::Material> Material;
  Vector2 Current = Vector2::zero();
  Vector2 StartOffset = Vector2::zero();

  void Start() override;
  void OnEnable() override;

 protected:
  void WriteOffset();
};

class MaterialOffsetScroller : public MainTextureOffsetBase {
  TRACKWAY_COMPONENT(MaterialOffsetScroller, MainTextureOffsetBase)

 public:
  float OffsetV = 0.0f;
  float OffsetU = 0.0f;

  void Reflect(Fields& f) override;
  void Update() override;
};

class TimedOffsetScroller : public MainTextureOffsetBase {
  TRACKWAY_COMPONENT(TimedOffsetScroller, MainTextureOffsetBase)

 public:
  float SpeedV = 0.0f;
  float SpeedU = 0.0f;

  void Reflect(Fields& f) override;
  void Update() override;
};

class FadingTextureScroller : public MonoBehaviour {
  TRACKWAY_COMPONENT(FadingTextureScroller, MonoBehaviour)

 public:
  static constexpr float kFadePerProgress = 0.2f;

  float Speed = 1.0f;
  Ref<trackway::Material> Material;
  Vector2 Offset = Vector2::zero();
  Color Colour;
  float StartAlpha = 0.2f;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

}  // namespace trackway
