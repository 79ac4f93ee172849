// Every text otkdb_tool prints.
#pragma once

namespace otkdb_tool {

// Printed with fputs, not as a format, so a percent sign here would need no doubling.
inline constexpr const char *kUsage =
    "usage: otkdb_tool load FILE...   add the fixture's elements to the database\n"
    "       otkdb_tool store FILE...  add them, or write them over the stored ones\n"
    "       otkdb_tool delete NAME... delete these elements\n"
    "       otkdb_tool dump [VIEW]    print every element (or a view's) as sorted text\n"
    "       otkdb_tool changes        print the record of committed changes\n"
    "The database is the one OTK_DATABASE_DIR (else $OTKHOME/db) names.\n";
// Takes the directory, then otk_error; the conversions must keep matching the arguments in
// main.cpp.
inline constexpr const char *kOpenFailed = "otkdb_tool: cannot open the database in %s (error %d)\n";
inline constexpr const char *kLockFailed = "otkdb_tool: cannot lock the database (error %d)\n";
inline constexpr const char *kCannotRead = "otkdb_tool: cannot read %s\n";
// Wraps a message from the list below, which therefore has no newline of its own: "otkdb_tool:
// a.txt:3: not a number".
inline constexpr const char *kLineError = "otkdb_tool: %s:%d: %s\n";
inline constexpr const char *kReadFailed = "otkdb_tool: cannot read element %s (error %d)\n";
inline constexpr const char *kNothingLoaded = "otkdb_tool: nothing loaded\n";
// The %zu matches the size_t from elements.size(), whereas kDeleted takes the int count of
// arguments.
inline constexpr const char *kLoaded = "otkdb_tool: loaded %zu elements\n";
inline constexpr const char *kDeleteFailed = "otkdb_tool: cannot delete %s (error %d)\n";
inline constexpr const char *kDeleted = "otkdb_tool: deleted %d elements\n";

// Problems of a fixture line, reported with the file and line number.
inline constexpr const char *kBadQuote = "broken quote or escape";
inline constexpr const char *kUnknownKeyword = "unknown keyword";
inline constexpr const char *kWrongFieldCount = "wrong number of fields";
inline constexpr const char *kBadNumber = "not a number";
inline constexpr const char *kOutsideElement = "line before the first element";
// A format itself: with_error must fill in the number before the text goes into kLineError. Its
// buffer there holds 200 bytes, and longer text is cut.
inline constexpr const char *kDoesNotFit = "the element is refused by the library (error %d)";
// Arises for "load" only, since "store" writes over stored elements.
inline constexpr const char *kAlreadyStored = "an element of that name is already stored";
inline constexpr const char *kTwiceInFixture = "an element of that name stands earlier in the fixtures";
inline constexpr const char *kAddFailed = "the library refused to add the element (error %d)";

}  // namespace otkdb_tool
