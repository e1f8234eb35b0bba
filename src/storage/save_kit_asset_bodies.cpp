// The bodies of textures, materials, audio clips and sprites.
#include "platform/audio/audio_clip.h"
#include "platform/render/material.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/sprite.h"
#include "storage/save_kit_object_bodies.h"
#include "storage/save_kit_reader.h"
#include "storage/save_kit_writer.h"

namespace trackway {

namespace msg = storage_config::msg;
using storage_detail::Format;
using storage_detail::ReadCountedProperties;

// ---- Texture ----
void SaveKitWriter::WriteTexture2D(const Texture2D* texture) {
  namespace body = storage_detail::texture_body;
  // The values that follow carry no ids of their own, so their order has to match the order in
  // which ReadTexture2DBody takes them by index.
  WriteByte(body::kCountByte);
  if (!texture) throw SaveKitNullReferenceException(Format(msg::kNullObject, "Texture2D"));
  const std::vector<uint8_t> png = texture->EncodeToPNG();
  if (png.empty())
    throw SaveKitNullReferenceException(
        Format(msg::kNoPngImage, texture->name(), texture->width(), texture->height()));
  WriteCount(png.size());
  WriteRaw(png);
  WriteInt(static_cast<int32_t>(texture->filterMode()));
  WriteInt(texture->anisoLevel());
  WriteInt(static_cast<int32_t>(texture->wrapMode()));
  WriteFloat(texture->mipMapBias());
}

std::string SaveKitReader::ReadTexture2DBody(Texture2D& texture) {
  namespace body = storage_detail::texture_body;
  std::string error;
  ReadCountedProperties(*this, [&](uint8_t i) {
    switch (i) {
      case body::kImage: {
        // The count written by WriteCount comes first, then exactly that many PNG bytes.
        const std::vector<uint8_t> png = ReadExact(static_cast<size_t>(ReadArrayCount()));
        // A failed decode is only noted here. The settings stored after the image still have to be
        // read, or the reader would be left in the middle of the record.
        if (!texture.LoadImage(png)) error = texture.error();
        texture.Apply();
        return true;
      }
      case body::kFilterMode: texture.setFilterMode(static_cast<FilterMode>(ReadInt())); return true;
      case body::kAnisoLevel: texture.setAnisoLevel(ReadInt()); return true;
      case body::kWrapMode: texture.setWrapMode(static_cast<TextureWrapMode>(ReadInt())); return true;
      case body::kMipMapBias: texture.setMipMapBias(ReadFloat()); return true;
      default: return false;
    }
  });
  return error;
}

namespace {
// Raised once the body that holds the image has been read, so the reader stands behind it.
void RaiseImageError(const std::string& owner, const std::string& error) {
  if (!error.empty()) throw SaveKitInvalidDataException(Format(msg::kStoredImageNotDecoded, owner, error));
}
}  // namespace

Texture2D& SaveKitReader::ReadTexture2DInto(Texture2D& texture) {
  // The body is read while the arguments are evaluated, so all of it has been consumed before an
  // error can be thrown.
  RaiseImageError(texture.name(), ReadTexture2DBody(texture));
  return texture;
}

// ---- Material ----
void SaveKitWriter::WriteMaterial(const Material* material) {
  if (!material) throw SaveKitNullReferenceException(Format(msg::kNullObject, "Material"));
  // The shader name stands before the count byte, outside the counted properties, and
  // ReadMaterialInto reads it in the same place.
  WriteString(material->shaderName());
  WriteByte(storage_detail::material_body::kCountByte);
  const bool hasColor = material->HasColor(storage_config::kMaterialColorProperty);
  // The flag is written even when it is false, so that the reader knows whether a colour follows.
  WriteBool(hasColor);
  if (hasColor) WriteColor(material->GetColor(storage_config::kMaterialColorProperty));
  // The count has to precede the entries, so the names are collected first. A material with two of
  // the listed textures set writes 2 and then two groups of name, texture, offset and scale.
  std::vector<std::string_view> names;
  for (std::string_view name : storage_config::kMaterialTextureProperties)
    if (material->GetTexture(name)) names.push_back(name);
  WriteCount(names.size());
  for (std::string_view name : names) {
    WriteString(std::string(name));
    // Not null here, since a name was collected only if it had a texture; WriteTexture2D would
    // throw on null.
    WriteTexture2D(material->GetTexture(name));
    WriteVector2(material->GetTextureOffset(name));
    WriteVector2(material->GetTextureScale(name));
  }
}

Material& SaveKitReader::ReadMaterialInto(Material& material) {
  namespace body = storage_detail::material_body;
  material.setShaderName(ReadString());
  std::string imageError;
  ReadCountedProperties(*this, [&](uint8_t i) {
    switch (i) {
      case body::kColor:
        // With a false flag nothing more is read and the material keeps the colour it already has.
        if (ReadBool()) material.setColor(ReadColor());
        return true;
      case body::kTextures: {
        const int32_t count = ReadArrayCount();
        for (int32_t e = 0; e < count; ++e) {
          const std::string name = ReadString();
          auto texture = std::make_shared<Texture2D>(0, 0);
          std::string error = ReadTexture2DBody(*texture);
          // Only the first error is kept. The loop goes on because the remaining entries must
          // still be consumed, and the texture that failed is set on the material all the same.
          if (imageError.empty()) imageError = std::move(error);
          material.SetTexture(name, std::move(texture));
          // Offset and then scale, as WriteMaterial writes them. Both are a Vector2, so a swap
          // would exchange the values without any error.
          material.SetTextureOffset(name, ReadVector2());
          material.SetTextureScale(name, ReadVector2());
        }
        return true;
      }
      default: return false;
    }
  });
  RaiseImageError(material.name(), imageError);
  return material;
}

// ---- Audio clip ----
void SaveKitWriter::WriteAudioClip(const AudioClip* clip) {
  WriteByte(storage_detail::audio_body::kCountByte);
  if (!clip) throw SaveKitNullReferenceException(Format(msg::kNullObject, "AudioClip"));
  WriteString(clip->name());
  WriteInt(clip->samples());
  WriteInt(clip->channels());
  WriteInt(clip->frequency());
  WriteInlineArray(clip->data());
}

std::shared_ptr<AudioClip> SaveKitReader::ReadAudioClip() {
  namespace body = storage_detail::audio_body;
  std::string name;
  // Held in locals because AudioClip::Make needs them together; they have to arrive before the
  // samples do.
  int32_t samples = 0, channels = 0, frequency = 0;
  std::shared_ptr<AudioClip> clip;
  ReadCountedProperties(*this, [&](uint8_t i) {
    switch (i) {
      case body::kName: name = ReadString(); return true;
      case body::kSamples: samples = ReadInt(); return true;
      case body::kChannels: channels = ReadInt(); return true;
      case body::kFrequency: frequency = ReadInt(); return true;
      case body::kData: {
        const std::vector<float> data = ReadArray<float>();
        // The counts are the record's own: they must describe the samples it holds before a clip of their
        // size is made.
        if (samples > 0 && channels > 0 &&
            static_cast<uint64_t>(samples) * static_cast<uint64_t>(channels) != data.size())
          throw SaveKitInvalidDataException(Format(msg::kStoredClipInvalid, samples, channels, data.size()));
        clip = AudioClip::Make(name, samples, channels, frequency);
        // When Make gives no clip, the samples have still been read and the caller receives null.
        if (clip) clip->SetData(data, 0);
        return true;
      }
      default: return false;
    }
  });
  return clip;
}

// ---- Sprite ----
void SaveKitWriter::WriteSprite(const Sprite* sprite) {
  if (!sprite) throw SaveKitNullReferenceException(Format(msg::kNullObject, "Sprite"));
  WriteTexture2D(sprite->texture());
  WriteRect(sprite->rect());
  // The pivot and pixels per unit as the sprite's bounds give them back.
  const Bounds bounds = sprite->bounds();
  Vector2 pivot = sprite->pivot();
  // This solves center = (0.5 - pivot) * width for the pivot, where the extent is half the width.
  // With an extent of 1 and a center of 0.5 the pivot is 0.5 - 0.5 / 1 * 0.5 = 0.25. A zero extent
  // would divide by zero, so the sprite's own pivot value stays.
  if (bounds.extents.x != 0.0f) pivot.x = 0.5f - bounds.center.x / bounds.extents.x * 0.5f;
  if (bounds.extents.y != 0.0f) pivot.y = 0.5f - bounds.center.y / bounds.extents.y * 0.5f;
  WriteVector2(pivot);
  const float width = bounds.size().x;
  // Pixels divided by units: a texture rect 200 wide over bounds 2 wide gives 100. A sprite of no
  // width falls back to its own value.
  WriteFloat(width != 0.0f ? sprite->textureRect().width / width : sprite->pixelsPerUnit());
  WriteString(sprite->name());
}

std::shared_ptr<Sprite> SaveKitReader::ReadSprite() {
  auto texture = std::make_shared<Texture2D>(0, 0);
  // The error is held back, because the rect, pivot, scale and name still follow the image in the
  // record.
  const std::string imageError = ReadTexture2DBody(*texture);
  const Rect rect = ReadRect();
  const Vector2 pivot = ReadVector2();
  const float pixelsPerUnit = ReadFloat();
  std::shared_ptr<Sprite> sprite = Sprite::Create(texture, rect, pivot, pixelsPerUnit);
  sprite->setName(ReadString());
  // Raised last, so that the message can carry the sprite's name, which is the final value of the
  // record.
  RaiseImageError(sprite->name(), imageError);
  return sprite;
}

}  // namespace trackway
