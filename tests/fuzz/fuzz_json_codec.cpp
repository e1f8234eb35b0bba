// Fuzz target for the JSON codec: any input is read without crashing; TryDeserialize accepts a text exactly
// when it is plain JSON (nlohmann::json is the judge); whatever is read is written as strict JSON that reads
// back to the same value.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "progress/json_codec.h"

namespace {

using trackway::JsonCodec;
using trackway::JsonValue;

void Check(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// Infinities are written as null, so only values without them come back identical.
bool HasInfinity(const JsonValue& value) {
  return value.Visit([](const auto& held) {
    using T = std::decay_t<decltype(held)>;
    if constexpr (std::is_same_v<T, double>) {
      return std::isinf(held);
    } else if constexpr (std::is_same_v<T, trackway::JsonList>) {
      for (const JsonValue& element : held) {
        if (HasInfinity(element)) return true;
      }
      return false;
    } else if constexpr (std::is_same_v<T, trackway::JsonDictionary>) {
      for (const auto& entry : held) {
        if (HasInfinity(entry.second)) return true;
      }
      return false;
    } else {
      return false;
    }
  });
}

// Written text is strict JSON, reads back without complaint and writes again the same.
void CheckWritten(const JsonValue& value) {
  const std::string text = JsonCodec::Serialize(value);
  Check(nlohmann::json::accept(text));
  const trackway::JsonParseResult again = JsonCodec::TryDeserialize(text);
  Check(again.ok());
  Check(JsonCodec::Serialize(again.value) == text);
  if (!HasInfinity(value)) {
    Check(again.value == value);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const trackway::JsonParseResult strict = JsonCodec::TryDeserialize(text);
  if (strict.ok()) {
    CheckWritten(strict.value);
  } else {
    Check(strict.value.isNull());
  }
  // TryDeserialize accepts exactly plain JSON, less what is beyond its limits (nesting, size). nlohmann::json
  // takes a NUL byte for the end of the text and skips a leading byte-order mark (which our reader reads as
  // an unrecognised word), so it judges only texts without either.
  const bool plainJson = nlohmann::json::accept(text);
  if (strict.ok()) {
    Check(plainJson);
  } else if (plainJson && text.find('\0') == std::string_view::npos && !text.starts_with("\xEF\xBB\xBF")) {
    Check(strict.error.find("nesting") != std::string::npos ||
          strict.error.find("longer than") != std::string::npos);
  }

  try {
    CheckWritten(JsonCodec::Deserialize(text));
  } catch (const trackway::JsonParseError&) {
    Check(!strict.ok());
  }
  return 0;
}
