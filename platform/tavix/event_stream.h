// What both ends of a database-event stream hold to: how long a quiet
// stream stays open and how much of it may wait unread.
#pragma once

namespace tavix {

// A listener closes a connection that sent nothing for this long; a sender
// reuses its connection only within half of it, so the two never cross.
constexpr int kEventStreamIdleSeconds = 10;
constexpr int kEventStreamReuseSeconds = kEventStreamIdleSeconds / 2;
// The socket buffer of each end: the bounded queue in front of a listener
// that stops reading. A sender that finds it full gives the stream up.
constexpr int kEventStreamBufferBytes = 256 * 1024;

}  // namespace tavix
