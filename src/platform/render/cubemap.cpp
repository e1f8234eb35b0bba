/*
 * Reads a cube map's face size from JSON, keeping the current size when the key is absent.
 */
#include "platform/render/cubemap.h"

namespace trackway {

void Cubemap::ReadJson(const Json& doc) {
  if (!doc.is_object()) throw ContentError("a cube map is an object");
  if (auto it = doc.find("size"); it != doc.end()) {
    const long long size = fields_detail::ReadInteger(*it, 1, 16384);
    size_ = static_cast<int>(size);
  }
}

}  // namespace trackway
