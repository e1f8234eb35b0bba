/*
 * Stores shader properties in separate maps by kind, so one name may be both a colour and a float.
 * textures_ holds the reference that readers get, while ownedTextures_ only keeps alive those
 * textures handed over as shared pointers; the two SetTexture overloads keep them in step. Getters
 * look up without inserting, so asking for a missing property does not create it. Reading JSON
 * replaces the shader, colours and floats and leaves the textures as they are.
 */
#include "platform/render/material.h"

#include <cmath>

#include "platform/math/mathf.h"
#include "platform/render/texture_2d.h"

namespace trackway {

Material::Material(std::string shaderName) : shader_(std::move(shaderName)) {
  colors_["_Color"] = Color(1, 1, 1, 1);
}

// The base is built fresh instead of copied, so the name is carried over by hand. Textures are
// shared with the source, not duplicated.
Material::Material(const Material& source)
    : Object(),
      shader_(source.shader_),
      colors_(source.colors_),
      floats_(source.floats_),
      textures_(source.textures_),
      ownedTextures_(source.ownedTextures_),
      textureOffsets_(source.textureOffsets_),
      textureScales_(source.textureScales_) {
  setName(source.name());
}

bool Material::HasProperty(std::string_view name) const {
  return HasColor(name) || HasFloat(name) || textures_.find(name) != textures_.end();
}

bool Material::HasColor(std::string_view name) const { return colors_.find(name) != colors_.end(); }

bool Material::HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }

Color Material::GetColor(std::string_view name) const {
  auto it = colors_.find(name);
  return it == colors_.end() ? Color(0, 0, 0, 0) : it->second;
}

void Material::SetColor(std::string_view name, const Color& c) { colors_[std::string(name)] = c; }

float Material::GetFloat(std::string_view name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(std::string_view name, float v) { floats_[std::string(name)] = v; }

// Integers are kept as floats, so those beyond 16777216 may come back changed.
int Material::GetInt(std::string_view name) const { return Mathf::RoundToInt(GetFloat(name)); }

Texture2D* Material::GetTexture(std::string_view name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

void Material::SetTexture(std::string_view name, Texture2D* t) {
  // A null texture still leaves its entry, so HasProperty stays true and the name is still listed.
  textures_[std::string(name)] = t;
  auto owned = ownedTextures_.find(name);
  // Setting the texture that is already owned keeps its owner; a different one releases the old.
  if (owned != ownedTextures_.end() && owned->second.get() != t) ownedTextures_.erase(owned);
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture2D> t) {
  // Goes first, because it needs the pointer before the move and drops the former owner of another
  // texture.
  SetTexture(name, t.get());
  if (t) ownedTextures_[std::string(name)] = std::move(t);
}

std::vector<std::string> Material::GetTexturePropertyNames() const {
  std::vector<std::string> names;
  for (const auto& entry : textures_) names.push_back(entry.first);
  return names;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  auto it = textureOffsets_.find(name);
  return it == textureOffsets_.end() ? Vector2(0, 0) : it->second;
}

void Material::SetTextureOffset(std::string_view name, const Vector2& offset) {
  textureOffsets_[std::string(name)] = offset;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  auto it = textureScales_.find(name);
  return it == textureScales_.end() ? Vector2(1, 1) : it->second;
}

void Material::SetTextureScale(std::string_view name, const Vector2& scale) {
  textureScales_[std::string(name)] = scale;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  colors_ = other.colors_;
  floats_ = other.floats_;
  textures_ = other.textures_;
  ownedTextures_ = other.ownedTextures_;
  textureOffsets_ = other.textureOffsets_;
  textureScales_ = other.textureScales_;
}

void Material::ReadJson(const Json& doc) {
  if (!doc.is_object()) throw ContentError("a material must be an object");
  // Everything is parsed into locals and assigned at the end, so a ContentError leaves the
  // material unchanged.
  std::string shader = shader_;
  Color color = Color(1, 1, 1, 1);
  std::map<std::string, Color> colors;
  std::map<std::string, float> floats;
  Fields f = Fields::Reader(doc, nullptr);
  f("shader", shader);
  f("color", color);
  auto readTable = [&](const char* key, auto& out) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_object())
      throw ContentError(std::string("\"") + key + "\" must map property names to values");
    for (const auto& [name, value] : it->items()) {
      // Fields reads by key, so each bare value is wrapped in a one-key object; the catch below
      // adds the table and property name to the error.
      Json one = Json::object();
      one["v"] = value;
      typename std::decay_t<decltype(out)>::mapped_type v{};
      Fields r = Fields::Reader(one, nullptr);
      try {
        r("v", v);
      } catch (const ContentError& e) {
        throw ContentError(std::string(key) + " \"" + name + "\": " + e.what());
      }
      out[name] = v;
    }
  };
  readTable("colors", colors);
  readTable("floats", floats);
  shader_ = shader;
  colors_.clear();
  colors_.insert(colors.begin(), colors.end());
  // Set after the table, so the top-level colour replaces a "_Color" entry in "colors".
  colors_["_Color"] = color;
  floats_.clear();
  floats_.insert(floats.begin(), floats.end());
}

}  // namespace trackway
