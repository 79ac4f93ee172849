// otk_parser's texts, byte for byte; each is looked up in the messages
// catalogue before it is printed.
#pragma once

namespace otk_parser_messages {

// Holds the format strings of a checker run: the progress and failure lines of a file, then trace
// lines named after the dbparse_ callbacks. The text itself is the catalogue key, so changing even
// one byte of it loses its existing translation. Conversions must match the arguments at the
// printing call in number, order and type.
inline constexpr const char *kParsing = "Parsing %s\n";
// Follows the kParsing line of the same path, because that one is printed before the SCCS check.
inline constexpr const char *kSkippingSccs = "Skipping SCCS.\n";
// The number is db_load's result, printed for any value other than kParseClean.
inline constexpr const char *kParsingError = "%s: parsing error %d\n";

inline constexpr const char *kNewAgent = "Called dbparse_newAgent(%s, %d)\n";
inline constexpr const char *kEndAgent = "Called dbparse_endAgent()\n";
inline constexpr const char *kNewGroup = "Called dbparse_newGroup(%s, %d)\n";
inline constexpr const char *kEndGroup = "Called dbparse_endGroup()\n";
// Shows four of the callback's five arguments; the access value is left out.
inline constexpr const char *kNewAttribute = "Called dbparse_newAttribute(%s, %d, %d, %s)\n";
inline constexpr const char *kNewAgentError = "Called dbparse_newAgentError(%d, %s)\n";
inline constexpr const char *kBeginEnumeration = "Called dbparse_beginEnumeration(%s, %d)\n";
// The value comes before the name here, unlike the begin and end lines, which start with the name.
inline constexpr const char *kNextEnumeration = "Called dbparse_nextEnumeration(%d, %s)\n";
inline constexpr const char *kEndEnumeration = "Called dbparse_endEnumeration(%s, %d)\n";
inline constexpr const char *kNewRecord = "Called dbparse_newRecord(%s)\n";
inline constexpr const char *kNewField = "Called dbparse_newField(%s, %d, %d, %s)\n";
inline constexpr const char *kEndRecord = "Called dbparse_endRecord()\n";
inline constexpr const char *kNewInstance = "Called dbparse_newInstance(%s)\n";
inline constexpr const char *kBeginInstanceFields = "Called dbparse_beginInstanceFields()\n";
inline constexpr const char *kNextInstanceField = "Called dbparse_nextInstanceField(%s)\n";
inline constexpr const char *kEndInstanceFields = "Called dbparse_endInstanceFields()\n";
inline constexpr const char *kStoreInstance = "Called dbparse_storeInstance()\n";
inline constexpr const char *kEndInstance = "Called dbparse_endInstance()\n";
inline constexpr const char *kBeginCluster = "Called dbparse_beginCluster()\n";
inline constexpr const char *kBeginClusterRec = "Called dbparse_beginClusterRec(%s)\n";
inline constexpr const char *kEndClusterRec = "Called dbparse_endClusterRec()\n";
inline constexpr const char *kEndCluster = "Called dbparse_endCluster()\n";

}  // namespace otk_parser_messages
