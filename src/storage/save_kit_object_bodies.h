#pragma once
// Pieces shared by the engine object bodies: the property indices of the count-byte bodies and the loop that
// reads them.
#include <cstdint>

#include "storage/save_kit_reader.h"

namespace trackway::storage_detail {

// Reads a body that opens with a count byte: `property(i)` reads and applies property i for each i below the
// stored count and answers false for an index the body does not have, which ends the read there (the rest
// of the body is left unread).
template <class F>
void ReadCountedProperties(SaveKitReader& reader, F&& property) {
  const uint8_t count = reader.ReadByte();
  for (uint8_t i = 0; i < count; ++i)
    if (!property(i)) return;
}

// Texture: the count byte is 6 although five properties follow, so a reader stops after the last one.
namespace texture_body {
inline constexpr uint8_t kCountByte = 6;
inline constexpr uint8_t kImage = 0;
inline constexpr uint8_t kFilterMode = 1;
inline constexpr uint8_t kAnisoLevel = 2;
inline constexpr uint8_t kWrapMode = 3;
inline constexpr uint8_t kMipMapBias = 4;
}  // namespace texture_body

namespace material_body {
inline constexpr uint8_t kCountByte = 2;
inline constexpr uint8_t kColor = 0;
inline constexpr uint8_t kTextures = 1;
}  // namespace material_body

namespace audio_body {
inline constexpr uint8_t kCountByte = 5;
inline constexpr uint8_t kName = 0;
inline constexpr uint8_t kSamples = 1;
inline constexpr uint8_t kChannels = 2;
inline constexpr uint8_t kFrequency = 3;
inline constexpr uint8_t kData = 4;
}  // namespace audio_body

namespace transform_body {
inline constexpr uint8_t kCountByte = 4;
inline constexpr uint8_t kPosition = 0;
inline constexpr uint8_t kRotation = 1;
inline constexpr uint8_t kScale = 2;
inline constexpr uint8_t kTag = 3;
}  // namespace transform_body

namespace box_body {
inline constexpr uint8_t kCountByte = 3;
inline constexpr uint8_t kCenter = 0;
inline constexpr uint8_t kSize = 1;
inline constexpr uint8_t kIsTrigger = 2;
}  // namespace box_body

namespace sphere_body {
inline constexpr uint8_t kCountByte = 3;
inline constexpr uint8_t kCenter = 0;
inline constexpr uint8_t kRadius = 1;
inline constexpr uint8_t kIsTrigger = 2;
}  // namespace sphere_body

namespace capsule_body {
inline constexpr uint8_t kCountByte = 5;
inline constexpr uint8_t kCenter = 0;
inline constexpr uint8_t kRadius = 1;
inline constexpr uint8_t kHeight = 2;
inline constexpr uint8_t kDirection = 3;
inline constexpr uint8_t kIsTrigger = 4;
}  // namespace capsule_body

namespace mesh_collider_body {
inline constexpr uint8_t kCountByte = 4;
inline constexpr uint8_t kMesh = 0;
inline constexpr uint8_t kConvex = 1;
inline constexpr uint8_t kReserved = 2;
inline constexpr uint8_t kIsTrigger = 3;
}  // namespace mesh_collider_body

}  // namespace trackway::storage_detail
