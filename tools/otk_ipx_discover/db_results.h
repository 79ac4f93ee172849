// The result scale of the discovery tool's database layer (otkDB and the
// element writers): 1 success, 0 failure, 2 another item follows or an
// address conflict.
#pragma once

namespace ipx {

inline constexpr int kDbSuccess = 1;
inline constexpr int kDbFailure = 0;
inline constexpr int kDbAnotherFollows = 2;
inline constexpr int kDbAddressConflict = 2;

}  // namespace ipx
