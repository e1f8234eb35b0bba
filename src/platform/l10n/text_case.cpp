/*
 * Upper-cases through ICU's UTF-16 string and converts back; the character count may grow, as when
 * one sharp s becomes two letters.
 */
#include "platform/l10n/text_case.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

namespace trackway {

std::string UpperCase(std::string_view text, const std::string& languageTag) {
  icu::UnicodeString u =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  u.toUpper(languageTag.empty() ? icu::Locale::getRoot() : icu::Locale(languageTag.c_str()));
  std::string out;
  u.toUTF8String(out);
  return out;
}

}  // namespace trackway
