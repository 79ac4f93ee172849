/*
 * Recognises keywords by lowering a word's ASCII letters and searching a sorted, lower-case copy
 * of the table below. The copy is built at the first look-up that needs it and then reused.
 */
#include "otk_parser/reserved_words.h"

#include <algorithm>
#include <array>
#include <string>

namespace schema {

// The order is free, because look-ups use the sorted copy. Short forms share the token of the long
// one, as "ro" does with "readonly". The list must fill reservedWordCount exactly: a spare slot
// would hold a null word, from which no string can be built.
const ReservedWord reservedWords[reservedWordCount] = {
    {"agent", kTokenAgent},
    {"group", kTokenGroup},
    {"table", kTokenTable},
    {"attribute", kTokenAttribute},
    {"namespace", kTokenNamespace},
    {"record", kTokenRecord},
    {"recordname", kTokenRecordname},
    {"instance", kTokenInstance},
    {"cluster", kTokenCluster},
    {"enum", kTokenEnum},
    {"unsigned", kTokenUnsigned},
    {"double", kTokenDouble},
    {"unixtime", kTokenUnixtime},
    {"ipaddress", kTokenIpaddress},
    {"short", kTokenShort},
    {"pointer", kTokenPointer},
    {"gauge", kTokenGauge},
    {"int", kTokenInt},
    {"long", kTokenLong},
    {"float", kTokenFloat},
    {"string", kTokenString},
    {"octet", kTokenOctet},
    {"counter", kTokenCounter},
    {"timeticks", kTokenTimeticks},
    {"netaddress", kTokenNetaddress},
    {"agentname", kTokenAgentname},
    {"description", kTokenDescription},
    {"units", kTokenUnits},
    {"agenterrors", kTokenAgenterrors},
    {"DEBUG", kTokenDebug},
    {"characteristics", kTokenCharacteristics},
    {"objectid", kTokenObjectid},
    {"name", kTokenName},
    {"proxy", kTokenProxy},
    {"map", kTokenMap},
    {"serial", kTokenSerial},
    {"readonly", kTokenReadonly},
    {"ro", kTokenReadonly},
    {"readwrite", kTokenReadwrite},
    {"rw", kTokenReadwrite},
    {"writeonly", kTokenWriteonly},
    {"wo", kTokenWriteonly},
    {"notaccessible", kTokenNotaccessible},
    {"na", kTokenNotaccessible},
    {"rpcid", kTokenRpcid},
};

namespace {

// Has to grow with any longer keyword, or that keyword would be taken for an ordinary word.
constexpr size_t kLongestReservedWord = 15;  // "characteristics"

struct LowerCaseEntry {
  std::string word;
  Token token;
  // Compares words only, which is enough because no word occurs twice in the table.
  bool operator<(const LowerCaseEntry &other) const { return word < other.word; }
};

// ASCII only: a word's keyword must not depend on the user's locale.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Applied to the table as well as to the input, so the entry "DEBUG" also matches "debug".
std::string lower_case(std::string_view word) {
  std::string lower(word);
  for (char &c : lower) c = ascii_lower(c);
  return lower;
}

// The table in lower case and sorted, for a binary search per word.
const std::array<LowerCaseEntry, reservedWordCount> &sorted_words() {
  // A function-local static is initialised once, even when threads race to the first call.
  static const auto sorted = [] {
    std::array<LowerCaseEntry, reservedWordCount> entries;
    for (int i = 0; i < reservedWordCount; ++i) entries[i] = {lower_case(reservedWords[i].word), reservedWords[i].token};
    std::sort(entries.begin(), entries.end());
    return entries;
  }();
  return sorted;
}

}  // namespace

Token reserved_word_token(std::string_view word) {
  // This bound also keeps the copy below inside its fixed buffer, which spares an allocation for
  // each word.
  if (word.empty() || word.size() > kLongestReservedWord) return kTokenWord;
  char lower[kLongestReservedWord];
  for (size_t i = 0; i < word.size(); ++i) lower[i] = ascii_lower(word[i]);
  std::string_view key(lower, word.size());
  const auto &words = sorted_words();
  // Finds the first entry not below the key, which need not be equal: "integer" lands on
  // "ipaddress", so the comparison below rejects it, while "RW" is lowered to "rw", matches and
  // gives kTokenReadwrite.
  auto found = std::lower_bound(words.begin(), words.end(), key,
                                [](const LowerCaseEntry &entry, std::string_view k) { return entry.word < k; });
  if (found == words.end() || found->word != key) return kTokenWord;
  return found->token;
}

}  // namespace schema
