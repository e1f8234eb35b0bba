#pragma once
// Case mapping of UTF-8 texts by the rules of a named language (Turkish dotted capitals, the German sharp s
// as "SS", ...), never by the machine's locale.
#include <string>
#include <string_view>

namespace trackway {

// The text in capitals by the rules of the language (a language tag such as "de" or "tr"; empty: the
// language-neutral rules). Bytes that are not UTF-8 come back as U+FFFD.
std::string UpperCase(std::string_view text, const std::string& languageTag);

}  // namespace trackway
