// Token numbers of the schema language and its reserved words.
#pragma once

#include <string_view>

namespace schema {

// Both grammars declare their tokens with these numbers; single-character
// tokens are their own character codes and the end of the input is 0.
enum Token : int {
  kTokenEnd = 0,
  kTokenWord = 257,
  kTokenAgent = 258,
  kTokenGroup = 259,
  kTokenTable = 260,
  kTokenAttribute = 261,
  kTokenNamespace = 262,
  kTokenRecord = 263,
  kTokenRecordname = 264,
  kTokenInstance = 265,
  kTokenCluster = 266,
  kTokenEnum = 267,
  kTokenUnsigned = 268,
  kTokenDouble = 269,
  kTokenUnixtime = 270,
  kTokenIpaddress = 271,
  kTokenShort = 272,
  kTokenPointer = 273,
  kTokenGauge = 274,
  kTokenInt = 275,
  kTokenLong = 276,
  kTokenFloat = 277,
  kTokenString = 278,
  kTokenOctet = 279,
  kTokenCounter = 280,
  kTokenTimeticks = 281,
  kTokenNetaddress = 282,
  kTokenAgentname = 283,
  kTokenDescription = 284,
  kTokenUnits = 285,
  kTokenAgenterrors = 286,
  kTokenDebug = 287,
  kTokenCharacteristics = 288,
  kTokenObjectid = 289,
  kTokenName = 290,
  kTokenProxy = 291,
  kTokenMap = 292,
  kTokenSerial = 293,
  kTokenReadonly = 294,
  kTokenReadwrite = 295,
  kTokenWriteonly = 296,
  kTokenNotaccessible = 297,
  kTokenRpcid = 298,
};

struct ReservedWord {
  const char *word;
  Token token;
};

inline constexpr int reservedWordCount = 45;
extern const ReservedWord reservedWords[reservedWordCount];

// The token of a reserved word, whatever its letter case; kTokenWord for
// any other word.
Token reserved_word_token(std::string_view word);

}  // namespace schema
