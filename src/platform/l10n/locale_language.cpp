/*
 * Turns POSIX-style locale names into language tags. The first non-empty of three values is
 * picked, its leading letters become a lower-case language, and the letters after an underscore
 * become an upper-case territory. An encoding or modifier after those is dropped, because
 * collecting letters stops at the first character that is not one.
 */
#include "platform/l10n/locale_language.h"

#include <cstdlib>
#include <string_view>

namespace trackway {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The leading letters of a text, case-mapped (invariant, ASCII only).
std::string Letters(std::string_view text, char (*map)(char)) {
  std::string out;
  for (char c : text) {
    if (!IsLetter(c)) break;
    out += map(c);
  }
  return out;
}

}  // namespace

std::string LanguageTagOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
  const char* chosen = nullptr;
  for (const char* value : {lcAll, lcMessages, lang})
    if (value && *value) {
      chosen = value;
      break;
    }
  if (!chosen) return kLocaleDefaultLanguage;
  const std::string_view locale = chosen;
  // Tested before parsing, since "C" and "POSIX" would otherwise pass as languages "c" and
  // "posix"; the prefix test catches forms such as "C.UTF-8".
  if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return kLocaleDefaultLanguage;
  const std::string language = Letters(locale, Lower);
  if (language.empty()) return kLocaleDefaultLanguage;
  const size_t separator = language.size();
  if (separator < locale.size() && locale[separator] == '_') {
    const std::string territory = Letters(locale.substr(separator + 1), Upper);
    if (!territory.empty()) return language + "-" + territory;
  }
  return language;
}

std::string LanguageTagOfEnvironment() {
  return LanguageTagOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace trackway
