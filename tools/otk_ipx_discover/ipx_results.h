// The result scales of the discovery tool, each named once.
#pragma once

namespace ipx {

// Scheduler, date and time classes and the agent client.
inline constexpr int kSuccess = 2;
inline constexpr int kFailure = -1;
inline constexpr int kNothingToDo = 1;

// Node queries (getAttr): no value, a value, a value with another to follow.
inline constexpr int kNoValue = 0;
inline constexpr int kValue = 1;
inline constexpr int kValueAndMore = 2;

// Object map reads (getObjectFromMap).
inline constexpr int kMapRecordRead = 0;
inline constexpr int kMapNoRecord = 2;

// The database layer (otkDB and the element writers): success, failure,
// another item follows or an address conflict.
inline constexpr int kDbSuccess = 1;
inline constexpr int kDbFailure = 0;
inline constexpr int kDbAnotherFollows = 2;
inline constexpr int kDbAddressConflict = 2;

}  // namespace ipx
