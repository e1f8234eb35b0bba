#pragma once
// The device's language as the machine's locale variables give it: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides (as the C library orders them for messages). Its language and territory
// ("de_DE.UTF-8", "pt_BR@euro") become a language tag ("de-DE", "pt-BR"); the C and POSIX locales and a
// value with no language letters give English.
#include <string>

namespace trackway {

inline constexpr const char* kLocaleDefaultLanguage = "en";

// Each argument may be null (the variable is not set).
std::string LanguageTagOfLocale(const char* lcAll, const char* lcMessages, const char* lang);
// The same for the process's own environment.
std::string LanguageTagOfEnvironment();

}  // namespace trackway
