// The texts of the discovery run: scheduler, database layer and icon placement.
#pragma once

namespace ipx::text {

// Holds the message texts as printf-style formats, so the conversions in each text are a contract
// with the code that prints it: the number, order and types of the arguments must match. The
// compiler cannot be relied on to notice a mismatch once a text is passed through a pointer. The
// constants are inline, so several source files can include them without clashing definitions.
// Each text carries its own line end, and callers need not add one.
inline constexpr const char *kAddedToDatabase = "IPX Discover  : Added %s to OTK Database\n";
inline constexpr const char *kDeletedFromDatabase = "IPX Discover  : Deleted %s from OTK Database\n";
inline constexpr const char *kDeleteFailed = "IPX Discover  : Failed to delete %s from OTK Database\n";
inline constexpr const char *kNoNameRefused =
    "IPX Discover  : Not adding an object with no name to OTK Database\n";
// Takes the refused name as its one argument, while the text for a missing name takes none.
inline constexpr const char *kNameRefused =
    "IPX Discover : Not adding an object with %s as name to OTK Database\n";
inline constexpr const char *kAddFailedCopyKept =
    "IPX Discover  : Failed to add %s to OTK Database, the stored copy is kept\n";
inline constexpr const char *kAddressConflict =
    "IPX Discover  : Address conflict for %s, not written to OTK Database\n";
inline constexpr const char *kIndexFileFailed =
    "IPX Discover  : Failed to open a temporary file in OTK Database directory\n";
inline constexpr const char *kDatabaseOpenFailed = "IPX Discover  : Failed to open OTK Database\n";
inline constexpr const char *kSetColorFailed = "Ipx Discover: otkdb_set_color failed\n";

// Bus line rewrite, on standard error.
inline constexpr const char *kBusLockFailed = "otkdb_lock failed updating object %d \n";
// The %d expects an int, the error number, and not an error text.
inline constexpr const char *kBusUpdateFailed = "otkdb_update failed otk_errno %d\n";

// Scheduler: console lines.
inline constexpr const char *kJobCancelled =
    "IPX Discover  : Cancel the scheduling job for the NetWare Export Service %s due to unable to connect !\n";
inline constexpr const char *kDiscoveryDone = "IPX Discovery Done\n";
inline constexpr const char *kDoneTrailer = " \n";
// Two strings: first the agent, then the time.
inline constexpr const char *kStopJobLine =
    "IPX Discover  : Stop IPX Discover for Export Services Agent: %s at %s.\n";
// Three strings in this order: the operation as a verb that fits after "Start to", the server,
// then the time.
inline constexpr const char *kStartJobLine =
    "IPX Discover  : Start to %s NetWare Export Services %s's database at %s!\n";
inline constexpr const char *kOperationCompleted =
    "IPX Discover  : The %s operation completed at %s !\n";

// Scheduler: standard error.
inline constexpr const char *kDebugDiscoverMain = "\nipx_discover_main\n";
inline constexpr const char *kDebugRegister = "\nRegisterWithScheduler:\n";
// Expects an int; a wider seconds type has to be converted before printing.
inline constexpr const char *kDebugFireSecs = "fireSecs = %d\n";
inline constexpr const char *kTimeOfDayError = "gettimeofday error\n";
inline constexpr const char *kDebugSetTimer = "\nsettimer\n";
inline constexpr const char *kCannotErase = "\nIPX Discover  : Can't erase %s.\n";

}  // namespace ipx::text
