#pragma once
// Layers: 32 named slots of the engine's configuration. Built in are "Default" (0), "TransparentFX" (1),
// "Ignore Raycast" (2), "Water" (4) and "UI" (5); the game names the others in
// content/resources/engine/layers.json: {"layers": {"8": "Ground", ...}}. A layer mask has one bit per layer.
#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/fields.h"

namespace trackway {

struct LayerMask {
  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }

  // The layer of a name, -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // The name of a layer, empty when unnamed or out of range.
  static std::string LayerToName(int layer);
  // The mask of the named layers; names that no layer has add nothing.
  static int GetMask(const std::vector<std::string>& names);
  template <class... S>
  requires(std::is_convertible_v<const S&, std::string_view>&&...) static int GetMask(const S&... names) {
    return GetMask(std::vector<std::string>{std::string(std::string_view(names))...});
  }
  // Names a layer of the running engine (8..31; the built-in ones are fixed). False when refused.
  static bool SetLayerName(int layer, std::string name);
};

// The layer names of one engine.
class LayerTable {
 public:
  static constexpr int kCount = 32;
  LayerTable();
  // Reads {"layers": {"8": "Ground", ...}}; problems are logged and leave the entries concerned unnamed.
  void Load(const std::string& jsonText, const std::string& where);
  int NameToLayer(std::string_view name) const;
  std::string LayerToName(int layer) const;
  bool Set(int layer, std::string name);

 private:
  std::array<std::string, kCount> names_;
};

// Layer masks in data: an integer of bits, or a list of layer names (["Ground", "Track"]).
template <>
struct FieldCodec<LayerMask> {
  static void Read(const Json& j, LayerMask& v, Fields&);
  static Json Write(const LayerMask& v, Fields&) { return v.value; }
};

}  // namespace trackway
