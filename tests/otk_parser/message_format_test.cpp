// Translated formats are used only when they read the same arguments.
#include "otk_parser/message_format.h"

#include <gtest/gtest.h>

namespace {

// The message streamed at the end names the pair, since the loop runs over many.
struct FormatCase {
  const char *original, *translated;
  bool same;
};

TEST(MessageFormat, TranslationMustTakeTheSameConversions) {
  // Flags and width may differ, as "%3d" and "%-5d" both read one int. "%ld" reads a long, "%*d"
  // an extra int for the width and "%n" a pointer, so these are refused; "%%" reads nothing.
  const FormatCase cases[] = {
      {"Line %3d: ", "Zeile %d: ", true},
      {"Line %3d: ", "Zeile %-5d ", true},
      {"Line %3d: ", "Zeile %s: ", false},
      {"Line %3d: ", "Zeile: ", false},
      {"Line %3d: ", "Zeile %d %d: ", false},
      {"Line %3d: ", "Zeile %ld: ", false},
      {"Line %3d: ", "Zeile %*d: ", false},
      {"Line %3d: ", "Zeile %n%d: ", false},
      {"Line %3d: ", "Zeile %d: 100%%", true},
      {"%s: parsing error %d\n", "%s: Fehler %d\n", true},
      {"%s: parsing error %d\n", "%d: Fehler %s\n", false},
      {"%s: parsing error %d\n", "%s: Fehler %", false},
      {"Skipping SCCS.\n", "SCCS übersprungen.\n", true},
  };
  for (const auto &c : cases)
    EXPECT_EQ(schema::same_conversions(c.original, c.translated), c.same) << c.original << " / " << c.translated;
}

}  // namespace
