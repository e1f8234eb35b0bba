#pragma once
// The JSON document type by name only, for headers that take documents by reference; the full library
// comes with platform/core/fields.h.
#include <nlohmann/json_fwd.hpp>

namespace trackway {

using Json = nlohmann::json;

}  // namespace trackway
