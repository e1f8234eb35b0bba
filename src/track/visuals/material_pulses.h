#pragma once
// Material and renderer effects over time: an alpha that ping-pongs (when the device animates materials), a
// main colour that flickers between a rest and a glow colour by mode after Play, a main texture that cycles
// or is picked at random at an interval, and a renderer that blinks by a sine of time at an optionally
// re-drawn rate.
#include <any>
#include <string>
#include <vector>

#include "platform/core/mono_behaviour.h"
#include "platform/math/color.h"

namespace trackway {

class Fields;
class Material;
class Renderer;
class Texture2D;

class MaterialPulse : public MonoBehaviour {
  TRACKWAY_COMPONENT(MaterialPulse, MonoBehaviour)

 public:
  float Range = 0.2f;
  float Speed = 0.1f;
  Ref<trackway::Material> Material;
  Color Colour;
  float BaseAlpha = 0.0f;
  float Pulse = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class MaterialColorFlicker : public MonoBehaviour {
  TRACKWAY_COMPONENT(MaterialColorFlicker, MonoBehaviour)

 public:
  // The flicker modes: up to kSlowRestMode the glow falls back to rest every kRestInterval; kHalfRestMode
  // falls back half as hard; kFlickerFirstMode..kFlickerLastMode fall back at random every kFlickerInterval;
  // above those the colour only glows.
  static constexpr int kSlowRestMode = 10;
  static constexpr int kHalfRestMode = 11;
  static constexpr int kFlickerFirstMode = 12;
  static constexpr int kFlickerLastMode = 15;
  static constexpr float kStartDelay = -0.12f;
  static constexpr float kRestInterval = 1.5f;
  static constexpr float kFlickerInterval = 0.1f;
  static constexpr int kFlickerDraws = 10;
  static constexpr int kFlickerHits = 2;  // draws of this or less fall back (three in ten)
  static constexpr const char* kPlayMessage = "Play";

  Color RestColour;
  Color GlowColour;
  Ref<trackway::Material> Material;
  bool Active = false;
  int Mode = 0;
  float Timer = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
  void Play(int mode);
  // A scene event's call of Play by name, with the mode as its int argument; without one it is refused
  // with a warning.
  bool OnMessage(const std::string& name, const std::any& arg) override;
};

class RandomTextureSwitcher : public MonoBehaviour {
  TRACKWAY_COMPONENT(RandomTextureSwitcher, MonoBehaviour)

 public:
  std::vector<Ref<Texture2D>> Textures;
  Ref<trackway::Material> Material;
  int Count = 0;
  float Interval = 1.0f;
  float Timer = 0.0f;
  bool Random = false;
  int Index = 0;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

class RandomBlink : public MonoBehaviour {
  TRACKWAY_COMPONENT(RandomBlink, MonoBehaviour)

 public:
  Ref<trackway::Renderer> Renderer;
  bool Randomize = false;
  float Frequency = 20.0f;
  float BaseFrequency = 0.0f;

  void Reflect(Fields& f) override;
  void Start() override;
  void Update() override;
};

}  // namespace trackway
