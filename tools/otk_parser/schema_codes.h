// The numbers of the schema language reader and its programs: data type and
// access codes passed to the callbacks, field and buffer sizes, results.
#pragma once

namespace schema {

// Data type codes passed to dbparse_newAttribute and dbparse_newField.
enum TypeCode : int {
  kTypeShort = 1,
  kTypeUnsignedShort = 2,
  kTypeInt = 3,
  kTypeUnsignedInt = 4,
  kTypeLong = 5,
  kTypeUnsignedLong = 6,
  kTypeFloat = 7,
  kTypeDouble = 8,
  kTypeOctet = 9,
  kTypeString = 10,
  kTypeCounter = 11,
  kTypeGauge = 12,
  kTypeTimeticks = 13,
  kTypeNetaddress = 14,
  kTypeIpaddress = 15,
  kTypeUnixtime = 16,
  kTypePointer = 17,
  kTypeRecordname = 18,
  kTypeAgentname = 19,
  kTypeEnum = 21,
  kTypeName = 22,
  kTypeObjectid = 23,
};

// Sizes that go with the type codes that carry no size of their own.
inline constexpr int kPlainTypeSize = 1;
inline constexpr int kObjectidSize = 64;

// Access codes passed to dbparse_newAttribute.
enum AccessCode : int {
  kAccessNotAccessible = 0,
  kAccessReadOnly = 1,
  kAccessWriteOnly = 2,
  kAccessReadWrite = 3,
};
inline constexpr int kDefaultAccess = kAccessReadOnly;

// Capability numbers as they stand before any "serial" or "rpcid".
inline constexpr int kDefaultSerial = 1;
inline constexpr int kDefaultRpcid = 0;

// What convertPosNumber yields for a word that is not a number.
inline constexpr int kInvalidNumber = -1;

// Buffer and field sizes, terminating NUL not counted.
inline constexpr int kLineBufferSize = 1024;  // one input line, line feed included
inline constexpr int kWordLength = 1023;      // characters kept of one word
inline constexpr int kNameLength = 64;        // saved names and enumeration names

// Parser stack: starting depth, and the depth beyond which it cannot grow.
inline constexpr int kInitialStackDepth = 150;
inline constexpr int kMaximumStackDepth = 10000;

// Results of a parse (dbparse_schema and db_load): 0 is a clean parse, any
// other value the number of errors; a file that cannot be opened gives 1.
inline constexpr int kParseClean = 0;
inline constexpr int kParseCannotOpen = 1;
inline constexpr int kParseStackOverflow = 1;  // added to the error count

// otk_parser's exit status: every file parsed cleanly, or not.
inline constexpr int kCheckerAllClean = 0;
inline constexpr int kCheckerSomeErrors = 1;

// vmr_parser's exit status: a field line was inserted, or none was.
inline constexpr int kInserterInserted = 0;
inline constexpr int kInserterNothingInserted = 1;

// Either program, when its output could not be written in full.
inline constexpr int kOutputFailed = 2;

}  // namespace schema
