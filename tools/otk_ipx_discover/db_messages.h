// The texts of the discovery tool's database layer and icon placement.
#pragma once

namespace ipx::text {

inline constexpr const char *kAddedToDatabase = "IPX Discover  : Added %s to OTK Database\n";
inline constexpr const char *kDeletedFromDatabase = "IPX Discover  : Deleted %s from OTK Database\n";
inline constexpr const char *kDeleteFailed = "IPX Discover  : Failed to delete %s from OTK Database\n";
inline constexpr const char *kIndexFileFailed =
    "IPX Discover  : Failed to open a temporary file in OTK Database directory\n";
inline constexpr const char *kDatabaseOpenFailed = "IPX Discover  : Failed to open OTK Database\n";
inline constexpr const char *kSetColorFailed = "Ipx Discover: otkdb_set_color failed\n";

// Bus line rewrite, on standard error.
inline constexpr const char *kBusLockFailed = "otkdb_lock failed updating object %d \n";
inline constexpr const char *kBusUpdateFailed = "otkdb_update failed otk_errno %d\n";

}  // namespace ipx::text
