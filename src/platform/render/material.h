#pragma once
// A material as state: a shader name and named colour, float and texture properties ("_Color" is the main
// colour, white unless set; "_MainTex" the main texture), each texture with its offset and scale. Shipped
// materials are content/resources/PATH.material.json:
//   {"shader": "Standard", "color": [1, 1, 1, 1], "colors": {"_EmissionColor": "#FF8000"}, "floats":
//   {"_Glossiness": 0.5}}
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/fields.h"
#include "platform/core/object.h"
#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/storage/resources.h"

namespace trackway {

class Texture2D;

class Material : public Object {
 public:
  static constexpr const char* kTypeName = "Material";
  explicit Material(std::string shaderName = "Standard");
  // A copy of another material's shader and properties (the engine's new Material(source)).
  explicit Material(const Material& source);
  Material& operator=(const Material&) = delete;

  const std::string& shaderName() const { return shader_; }
  void setShaderName(std::string shader) { shader_ = std::move(shader); }
  Color color() const { return GetColor("_Color"); }
  void setColor(const Color& c) { SetColor("_Color", c); }

  Texture2D* mainTexture() const { return GetTexture("_MainTex"); }
  void setMainTexture(Texture2D* t) { SetTexture("_MainTex", t); }

  bool HasProperty(std::string_view name) const;
  bool HasColor(std::string_view name) const;
  bool HasFloat(std::string_view name) const;
  // Reading a property the material lacks gives (0, 0, 0, 0) or 0.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, const Color& c);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float v);
  int GetInt(std::string_view name) const;
  // Null when the material has no such texture (or it was destroyed).
  Texture2D* GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, Texture2D* t);
  // Sets a texture that this material keeps alive (and its copies share) while it holds it.
  void SetTexture(std::string_view name, std::shared_ptr<Texture2D> t);
  // The names of the texture properties, in name order.
  std::vector<std::string> GetTexturePropertyNames() const;
  // Offset (0, 0 unless set) and scale (1, 1 unless set) of a texture property.
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, const Vector2& offset);
  Vector2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, const Vector2& scale);
  void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
  // Copies every property of another material.
  void CopyPropertiesFromMaterial(const Material& other);

  // Reads the resource form; throws ContentError naming what is wrong.
  void ReadJson(const Json& doc);

 private:
  std::string shader_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Ref<Texture2D>, std::less<>> textures_;
  std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> ownedTextures_;
  std::map<std::string, Vector2, std::less<>> textureOffsets_;
  std::map<std::string, Vector2, std::less<>> textureScales_;
};

class Mesh;

// Resources::Load of materials and meshes: null (with an error logged) when missing or malformed.
template <>
Material* Resources::Load<Material>(const std::string& path);
template <>
Mesh* Resources::Load<Mesh>(const std::string& path);

}  // namespace trackway
