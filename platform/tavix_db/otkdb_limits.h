// Sizes, names and timings of the management database library.
#pragma once

#include <cstddef>
#include <cstdint>

namespace otkdb {

// The caller's element buffer: a header, then the element's entries.
inline constexpr std::size_t kBufferSize = 8192;
inline constexpr char kBufferMagic[4] = {'O', 'T', 'K', 'B'};
inline constexpr std::size_t kBufferHeaderSize = 8;  // magic, then the used size
inline constexpr std::size_t kEntryHeaderSize = 3;   // kind, then the payload size
inline constexpr std::size_t kPositionValues = 5;    // x, y, z, x1, y1
inline constexpr int kColourMax = 255;
// An agent's proxy text must fit the caller's 200-byte area with its NUL.
inline constexpr std::size_t kProxyArea = 200;

// Where the database lives when the environment names no place.
inline constexpr const char *kDefaultDatabaseDir = "/var/opt/QRVNtool/otk/db";
inline constexpr const char *kDatabaseFileName = "otk.db";
inline constexpr const char *kRootViewName = "Home";
inline constexpr const char *kRootViewType = "view.root";
inline constexpr const char *kViewTypePrefix = "view.";
// The property that names its element: setting it renames the buffer.
inline constexpr const char *kNameProperty = "Name";

// The glyph table, below $OTKHOME or the source tree's share/.
inline constexpr const char *kGlyphTableName = "otk_glyphs.txt";

// How many bytes of element copies a process keeps between reads.
inline constexpr std::size_t kCachedBytesMax = 32 * 1024 * 1024;

// How long a bounded wait for the lock lasts, and how often it looks again.
inline constexpr int kLockPatienceSeconds = 10;
inline constexpr int kLockRetryMicroseconds = 2000;

// Database events: the listeners' host (all on this one), what a message
// says sent it, the time-out of finding and connecting to a listener, and
// the most element-name bytes one message carries.
inline constexpr const char *kEventHost = "127.0.0.1";
inline constexpr const char *kEventGroup = "otkdb";
inline constexpr long kEventCallMicroseconds = 500000;
inline constexpr std::size_t kEventMessageBytes = 64 * 1024;

}  // namespace otkdb
