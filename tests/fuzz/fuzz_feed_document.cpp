// Fuzzes the checks of the promoted-entries feed document: any text parses or is refused, a parsed document
// has the feed's shape or says why not, and each entry's id, link and image addresses are judged without a
// crash; an address that passes names an https (or, under a plain feed, http) host without spaces,
// control characters or credentials, and an id that passes names no folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "progress/json_codec.h"
#include "progress/progress_config.h"
#include "progress/promo_feed.h"

using namespace trackway;

namespace promo = progress_config::promo;

namespace {
void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckAddress(const std::string& address, bool plainFeed) {
  const bool link = PromoFeed::IsSafeLink(address);
  const bool image = PromoFeed::IsSafeImageAddress(address, plainFeed);
  Check(!link || image);  // what may be opened may be fetched
  if (!image) return;
  for (char c : address) Check(static_cast<unsigned char>(c) > 0x20 && c != 0x7F && c != '\\');
  const size_t scheme = address.find("://");
  Check(scheme != std::string::npos);
  const std::string host = address.substr(scheme + 3, address.find_first_of("/?#", scheme + 3) - scheme - 3);
  Check(!host.empty() && host.find('@') == std::string::npos);
}

const std::string* Member(const JsonDictionary& entry, std::string_view name) {
  const JsonValue* v = entry.Find(name);
  return v && v->isString() ? &v->AsString() : nullptr;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const JsonParseResult parsed = JsonCodec::TryDeserialize(text);
  if (!parsed.ok()) return 0;
  if (!PromoFeed::ShapeError(parsed.value).empty()) return 0;
  const JsonValue& member = *parsed.value.AsDictionary().Find(promo::kFeedName);
  const JsonList* list = member.TryGetList();
  if (!list) return 0;
  for (const JsonValue& element : *list) {
    const JsonDictionary* entry = element.TryGetDictionary();
    if (!entry) continue;
    if (const std::string* id = Member(*entry, promo::kIdMember); id && PromoFeed::IsValidId(*id))
      Check(id->find_first_of("/\\?") == std::string::npos);  // an image file name stays in the data folder
    for (std::string_view name : {promo::kLinkMember, promo::kImageMember, promo::kSecondImageMember})
      if (const std::string* address = Member(*entry, name)) {
        CheckAddress(*address, false);
        CheckAddress(*address, true);
      }
  }
  return 0;
}
