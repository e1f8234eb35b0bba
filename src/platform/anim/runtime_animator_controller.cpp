/*
 * Holds the definitions an Animator binds to: parameters, layers and their states, each with
 * precomputed name hashes. They come either from code, through AddParameter, AddLayer and then
 * AddState, or from a JSON document through ReadJson, which replaces everything at once. Order
 * matters, because a layer's index is its place in the list and a default state is an index into
 * its layer's states. ReadJson checks its input and throws ContentError, while the Add methods do
 * not look for duplicates.
 */
#include "platform/anim/runtime_animator_controller.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace trackway {

namespace {

// Builds the byte table for the reflected CRC-32. Each entry is the remainder after eight
// single-bit steps, so entry 0 is 0 and entry 1 is 0x77073096.
std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}

// This and the two readers below use the fallback only when the key is absent. A key that is
// present with the wrong type, null included, throws with its place in the document.
std::string ReadString(const Json& obj, const char* key, const std::string& fallback,
                       const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_string()) throw ContentError(where + ": \"" + key + "\" must be a string");
  return it->get<std::string>();
}

float ReadNumber(const Json& obj, const char* key, float fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_number() || !std::isfinite(it->get<double>()))
    throw ContentError(where + ": \"" + key + "\" must be a number");
  return static_cast<float>(it->get<double>());
}

bool ReadBool(const Json& obj, const char* key, bool fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_boolean()) throw ContentError(where + ": \"" + key + "\" must be true or false");
  return it->get<bool>();
}

AnimatorStateDefinition MakeState(const std::string& layer, const std::string& name, float length, bool loop,
                                  float speed) {
  AnimatorStateDefinition s;
  s.name = name;
  s.shortNameHash = AnimatorNameHash(name);
  // The layer name is part of the path, so "Run" in two layers has one short hash and two
  // different full ones.
  s.fullPathHash = AnimatorNameHash(layer + "." + name);
  s.length = length;
  s.loop = loop;
  s.speed = speed;
  s.tagHash = AnimatorNameHash(s.tag);
  return s;
}

}  // namespace

// The standard CRC-32 of the name's bytes, so it is case-sensitive and the same on every run. The
// cast to int can give negative ids: "123456789" hashes to 0xCBF43926, which is -873187034. Zero
// or negative values are therefore valid hashes and not error marks.
int AnimatorNameHash(std::string_view name) {
  // Built on the first call and reused; the initialisation of a local static is thread-safe.
  static const std::array<uint32_t, 256> table = MakeCrcTable();
  uint32_t c = 0xFFFFFFFFu;
  for (unsigned char ch : name) c = table[(c ^ ch) & 0xFFu] ^ (c >> 8);
  return static_cast<int>(c ^ 0xFFFFFFFFu);
}

// With two parameters of one name, the Animator's lookup stops at the first.
void RuntimeAnimatorController::AddParameter(const std::string& name, AnimatorControllerParameterType type) {
  AnimatorControllerParameter p;
  p.name = name;
  p.nameHash = AnimatorNameHash(name);
  p.type = type;
  parameters_.push_back(p);
}

// Returns the index to pass to AddState. The layer has no default state until its first state is
// added.
int RuntimeAnimatorController::AddLayer(const std::string& name, float defaultWeight) {
  AnimatorLayerDefinition l;
  l.name = name;
  l.defaultWeight = defaultWeight;
  l.defaultState = -1;
  layers_.push_back(std::move(l));
  return static_cast<int>(layers_.size()) - 1;
}

void RuntimeAnimatorController::AddState(int layer, const std::string& name, float length, bool loop,
                                         float speed) {
  // An unknown layer is ignored without a message.
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return;
  auto& l = layers_[static_cast<size_t>(layer)];
  // A length that is not above 0 becomes 1, since the Animator divides by it.
  l.states.push_back(MakeState(l.name, name, length > 0.0f ? length : 1.0f, loop, speed));
  // The first state added becomes the default. An Animator copies the default when it binds, so
  // one already bound does not pick up this change.
  if (l.defaultState < 0) l.defaultState = 0;
}

// Reads into local lists and stores them only at the end, so a document that throws halfway leaves
// the controller as it was.
void RuntimeAnimatorController::ReadJson(const Json& doc) {
  if (!doc.is_object()) throw ContentError("a controller must be an object");
  std::vector<AnimatorControllerParameter> params;
  std::vector<AnimatorLayerDefinition> layers;
  // The parameters may be left out, unlike the layers, of which at least one is required.
  if (auto ps = doc.find("parameters"); ps != doc.end()) {
    if (!ps->is_array()) throw ContentError("\"parameters\" must be a list");
    for (size_t i = 0; i < ps->size(); ++i) {
      const Json& p = (*ps)[i];
      std::string where = "parameter " + std::to_string(i);
      if (!p.is_object()) throw ContentError(where + " must be an object");
      AnimatorControllerParameter out;
      out.name = ReadString(p, "name", "", where);
      if (out.name.empty()) throw ContentError(where + " needs a \"name\"");
      where = "parameter \"" + out.name + "\"";
      out.nameHash = AnimatorNameHash(out.name);
      for (const auto& other : params)
        if (other.nameHash == out.nameHash) throw ContentError(where + " is declared twice");
      std::string type = ReadString(p, "type", "", where);
      if (type == "Float") {
        out.type = AnimatorControllerParameterType::Float;
        out.defaultFloat = ReadNumber(p, "default", 0.0f, where);
      } else if (type == "Int") {
        out.type = AnimatorControllerParameterType::Int;
        float d = ReadNumber(p, "default", 0.0f, where);
        if (d != std::floor(d) || std::fabs(d) > 2147483647.0f)
          throw ContentError(where + ": \"default\" must be an int");
        out.defaultInt = static_cast<int>(d);
      } else if (type == "Bool" || type == "Trigger") {
        out.type =
            type == "Bool" ? AnimatorControllerParameterType::Bool : AnimatorControllerParameterType::Trigger;
        // A trigger may start out set, since it uses the same flag as a bool.
        out.defaultBool = ReadBool(p, "default", false, where);
      } else {
        throw ContentError(where + ": \"type\" must be Float, Int, Bool or Trigger");
      }
      params.push_back(out);
    }
  }
  auto ls = doc.find("layers");
  if (ls == doc.end() || !ls->is_array() || ls->empty())
    throw ContentError("\"layers\" must be a list of at least one layer");
  for (size_t i = 0; i < ls->size(); ++i) {
    const Json& l = (*ls)[i];
    std::string where = "layer " + std::to_string(i);
    if (!l.is_object()) throw ContentError(where + " must be an object");
    AnimatorLayerDefinition out;
    // Only the first layer may omit its name. It also defaults to weight 1, while later layers
    // default to 0.
    out.name = ReadString(l, "name", i == 0 ? "Base Layer" : "", where);
    if (out.name.empty()) throw ContentError(where + " needs a \"name\"");
    where = "layer \"" + out.name + "\"";
    for (const auto& other : layers)
      if (other.name == out.name) throw ContentError(where + " is declared twice");
    out.defaultWeight = ReadNumber(l, "weight", i == 0 ? 1.0f : 0.0f, where);
    auto ss = l.find("states");
    if (ss != l.end() && !ss->is_array()) throw ContentError(where + ": \"states\" must be a list");
    if (ss != l.end()) {
      for (size_t k = 0; k < ss->size(); ++k) {
        const Json& s = (*ss)[k];
        std::string swhere = where + ", state " + std::to_string(k);
        if (!s.is_object()) throw ContentError(swhere + " must be an object");
        std::string name = ReadString(s, "name", "", swhere);
        if (name.empty()) throw ContentError(swhere + " needs a \"name\"");
        swhere = where + ", state \"" + name + "\"";
        // State names need to be unique within their layer only; the same name in another layer is
        // accepted.
        for (const auto& other : out.states)
          if (other.name == name) throw ContentError(swhere + " is declared twice");
        float length = ReadNumber(s, "length", 1.0f, swhere);
        if (!(length > 0.0f)) throw ContentError(swhere + ": \"length\" must be above 0");
        AnimatorStateDefinition st = MakeState(out.name, name, length, ReadBool(s, "loop", false, swhere),
                                               ReadNumber(s, "speed", 1.0f, swhere));
        st.tag = ReadString(s, "tag", "", swhere);
        // MakeState hashed the tag before it was read, so the hash has to be made again here.
        st.tagHash = AnimatorNameHash(st.tag);
        out.states.push_back(std::move(st));
      }
    }
    // The first state is the default unless "defaultState" names another. An empty name counts as
    // none given, and a name that matches no state throws.
    out.defaultState = out.states.empty() ? -1 : 0;
    std::string def = ReadString(l, "defaultState", "", where);
    if (!def.empty()) {
      out.defaultState = -1;
      for (size_t k = 0; k < out.states.size(); ++k)
        if (out.states[k].name == def) out.defaultState = static_cast<int>(k);
      if (out.defaultState < 0) throw ContentError(where + ": no state \"" + def + "\" for \"defaultState\"");
    }
    layers.push_back(std::move(out));
  }
  parameters_ = std::move(params);
  layers_ = std::move(layers);
}

}  // namespace trackway
