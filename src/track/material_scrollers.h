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

class MaterialOffsetScroller : public MonoBehaviour {
  TRACKWAY_COMPONENT(MaterialOffsetScroller, MonoBehaviour)

 public:
  float OffsetV = 0.0f;
  float OffsetU = 0.0f;
  Ref<trackway::Material> Material;
  Vector2 Current = Vector2::zero();
  Vector2 StartOffset = Vector2::zero();

  void Reflect(Fields& f) override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
};

class TimedOffsetScroller : public MonoBehaviour {
  TRACKWAY_COMPONENT(TimedOffsetScroller, MonoBehaviour)

 public:
  float SpeedV = 0.0f;
  float SpeedU = 0.0f;
  Ref<trackway::Material> Material;
  Vector2 Current = Vector2::zero();
  Vector2 StartOffset = Vector2::zero();

  void Reflect(Fields& f) override;
  void Start() override;
  void OnEnable() override;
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
