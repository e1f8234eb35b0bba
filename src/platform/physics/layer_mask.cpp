/*
 * Keeps the 32 layer names and turns names into layer numbers and bit masks. The static LayerMask
 * calls use the table owned by the current engine's physics world; with no engine or no physics
 * they fall back to a fresh table that holds the built-in names only. Load and SetLayerName both
 * write through Set, which refuses built-in slots and duplicate names. Reading a mask from data is
 * stricter than GetMask: an unknown name throws instead of adding nothing.
 */
#include "platform/physics/layer_mask.h"

#include <cstdint>
#include <limits>

#include "platform/core/debug.h"
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"

namespace trackway {

namespace {

// Must match the slots that the constructor fills. Slots 3, 6 and 7 are not listed, so Set accepts
// names for them.
constexpr int kBuiltinLayers[] = {0, 1, 2, 4, 5};

bool Builtin(int layer) {
  for (int b : kBuiltinLayers)
    if (b == layer) return true;
  return false;
}

// The first call for a world may read layers.json, because PhysicsWorld::layers() loads it on
// first use.
LayerTable* Table() {
  PhysicsWorld* w = PhysicsWorld::Of(Engine::CurrentOrNull());
  return w ? &w->layers() : nullptr;
}

}  // namespace

LayerTable::LayerTable() {
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

void LayerTable::Load(const std::string& jsonText, const std::string& where) {
  // The false argument turns parse exceptions off, so malformed text comes back as a discarded
  // value and is reported below.
  Json doc = Json::parse(jsonText, nullptr, false);
  auto layers = doc.is_object() ? doc.find("layers") : doc.end();
  if (doc.is_discarded() || !doc.is_object() || layers == doc.end() || !layers->is_object()) {
    Debug::LogError(
        "{}: expected {{\"layers\": {{\"8\": \"name\", ...}}}}; only the built-in layers are named", where);
    return;
  }
  for (const auto& [key, value] : layers->items()) {
    int layer = -1;
    try {
      size_t used = 0;
      layer = std::stoi(key, &used);
      // stoi stops at the first character that is no digit: "8x" gives 8 with used = 1, and the
      // key's size of 2 exposes it.
      if (used != key.size()) layer = -1;
    } catch (const std::exception&) {
      layer = -1;
    }
    if (layer < 0 || layer >= kCount || !value.is_string()) {
      Debug::LogError("{}: layer entry \"{}\" must map a number 0..31 to a name", where, key);
      continue;
    }
    std::string name = value.get<std::string>();
    if (Builtin(layer)) {
      if (name != names_[static_cast<size_t>(layer)])
        Debug::LogWarning("{}: layer {} is the built-in \"{}\" and keeps that name", where, layer,
                          names_[static_cast<size_t>(layer)]);
      continue;
    }
    // Range and built-in slots are ruled out above, so a refusal here means that another layer
    // already has the name; the entry met first keeps it.
    if (!Set(layer, name)) Debug::LogError("{}: layer {} cannot be named \"{}\"", where, layer, name);
  }
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Unnamed slots hold empty strings, so an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (names_[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerTable::LayerToName(int layer) const {
  if (layer < 0 || layer >= kCount) return {};
  return names_[static_cast<size_t>(layer)];
}

bool LayerTable::Set(int layer, std::string name) {
  if (layer < 0 || layer >= kCount || Builtin(layer)) return false;
  // One name names one layer.
  if (!name.empty()) {
    // A layer may be given its own name again. An empty name skips this check and clears the slot.
    int existing = NameToLayer(name);
    if (existing >= 0 && existing != layer) return false;
  }
  names_[static_cast<size_t>(layer)] = std::move(name);
  return true;
}

int LayerMask::NameToLayer(std::string_view name) {
  LayerTable* t = Table();
  return t ? t->NameToLayer(name) : LayerTable().NameToLayer(name);
}

std::string LayerMask::LayerToName(int layer) {
  LayerTable* t = Table();
  return t ? t->LayerToName(layer) : LayerTable().LayerToName(layer);
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  unsigned mask = 0;
  for (const std::string& n : names) {
    int layer = NameToLayer(n);
    // The unsigned 1 keeps the shift into bit 31 well defined. "Default" and "Water" give 1 | 16 =
    // 17.
    if (layer >= 0) mask |= 1u << layer;
  }
  return static_cast<int>(mask);
}

bool LayerMask::SetLayerName(int layer, std::string name) {
  LayerTable* t = Table();
  return t && t->Set(layer, std::move(name));
}

void FieldCodec<LayerMask>::Read(const Json& j, LayerMask& v, Fields&) {
  if (j.is_array()) {
    unsigned mask = 0;
    for (const auto& e : j) {
      if (!e.is_string()) fields_detail::Fail("a layer name", e);
      int layer = LayerMask::NameToLayer(e.get<std::string>());
      if (layer < 0) throw ContentError("no layer is named \"" + e.get<std::string>() + "\"");
      mask |= 1u << layer;
    }
    // Assigned only once every name is resolved, so a throw leaves v as it was.
    v.value = static_cast<int>(mask);
    return;
  }
  // The range covers signed and unsigned 32-bit spellings alike: -1 and 4294967295 both end as a
  // mask with all bits set.
  long long bits = fields_detail::ReadInteger(j, std::numeric_limits<int32_t>::min(),
                                              std::numeric_limits<uint32_t>::max());
  v.value = static_cast<int>(static_cast<uint32_t>(bits));
}

}  // namespace trackway
