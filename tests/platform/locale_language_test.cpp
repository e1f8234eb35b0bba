/*
 * Checks by table how three locale settings become one language tag, the first non-empty one
 * winning in the order lcAll, lcMessages, lang.
 */
#include "platform/l10n/locale_language.h"

#include <gtest/gtest.h>

namespace trackway {
namespace {

TEST(LocaleLanguageTest, TheFirstSetLocaleVariableGivesTheLanguageTag) {
  struct Case {
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* tag;
  };
  // Encoding and modifier are dropped and the region is upper-cased, so "pt_br@euro" gives
  // "pt-BR"; C, POSIX or a missing language gives "en".
  const Case cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de-DE"},
      {nullptr, nullptr, "en_US.UTF-8", "en-US"},
      {nullptr, nullptr, "pt_br@euro", "pt-BR"},
      {nullptr, nullptr, "de", "de"},
      {nullptr, "fr_FR", "de_DE.UTF-8", "fr-FR"},
      {"it_IT.UTF-8", "fr_FR", "de_DE", "it-IT"},
      {"", "", "de_DE", "de-DE"},  // empty variables are not set
      {nullptr, nullptr, "C", "en"},
      {nullptr, nullptr, "C.UTF-8", "en"},
      {"POSIX", nullptr, "de_DE", "en"},
      {nullptr, nullptr, "_DE.UTF-8", "en"},
      {nullptr, nullptr, nullptr, "en"},
  };
  // Null is printed as "-", since streaming a null char pointer is undefined.
  for (const Case& c : cases)
    EXPECT_EQ(LanguageTagOfLocale(c.lcAll, c.lcMessages, c.lang), c.tag)
        << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
        << (c.lang ? c.lang : "-");
}

}  // namespace
}  // namespace trackway
