// Every text that otk_ipx_discover shows, written as the catalogues know it.
#pragma once

namespace ipx::text {

// Usage, one catalogue look-up per line.
inline constexpr const char *kUsageLines[] = {
    "Usage: otk_ipx_discover [ options ]\n",
    "Usage: otk_ipx_discover [-d debuglevel] [-n nxisname -i ip address -p password]\n",
    "Usage: \t-d\t:debug message level, 0:No debug, 1: With debug\n",
    "Usage: \t-n \t:Netware service name\n",
    "Usage: \t-i\t:Ip address\n",
    "Usage: \t-p\t:Password\n",
};
// Takes one int. A translation has to keep conversions that match the arguments, here and in the
// other formats, because printf trusts the text it is given.
inline constexpr const char *kDebuggingOn = "Debugging turned on level %d\n";

// Start-up and the console channel.
inline constexpr const char *kCannotCreateLogfile = "Discover: Warning Cannot create logfile";
// Concerns the console channel itself, so showing it there may fail for the same reason.
inline constexpr const char *kErrorWritingToConsole = "Discover: Error Writing to Console\n";
// A path, not a sentence: 1234 gives /tmp/Discover1234.log. With a 32-bit int the longest result
// is 28 characters, so a buffer needs 29 bytes.
inline constexpr const char *kLogFileFormat = "/tmp/Discover%d.log";

// Agent client: console lines.
inline constexpr const char *kCantConnect =
    "IPX Discover  : Can't connect with the NetWare Export Services Agent!\n";
inline constexpr const char *kCantTalk =
    "IPX Discover  : Can't talk into the NetWare Export Services Agent!\n";
inline constexpr const char *kReceiveError =
    "IPX Discover  : Receive from Netware Export Services Agent error !\n";
inline constexpr const char *kReceiveFinished =
    "IPX Discover  : Receive from NetWare Export Agent Services finished\n";
// Spelling and spacing belong to the catalogue key, here and throughout. A change made only here
// would lose the translation.
inline constexpr const char *kResponseOk = "IPX Discover  : The responsed message is OK ! \n";
inline constexpr const char *kNoReply =
    "IPX Discover  : No reply from the NetWare Export Services Agent !\n";
inline constexpr const char *kBadAgentAddress =
    "IPX Discover  : The IP address of the NetWare Export Services Agent is not valid !\n";
// The limit is kAgentTimeoutSeconds, 120 seconds, counted for connecting and for each receive on
// its own. A reply that arrives in pieces may therefore take longer in total.
inline constexpr const char *kReceiveTimedOut =
    "IPX Discover  : The NetWare Export Services Agent did not answer in time !\n";

// Agent client: standard error.
inline constexpr const char *kSocketCreation = "socket creation";
// Starts with a newline and ends without one, so the next output continues on the same line unless
// it brings its own newline.
inline constexpr const char *kCantOpenSocketDebug = "\nIPX Discover  : can't open stream socket";
inline constexpr const char *kConnectFailed = "connection establishment failed ";
inline constexpr const char *kCantConnectDebug =
    "\nIPX Discover  : Can't connect with the NetWare Export Services Agent";
// Has no newline at either end; the code that prints it has to end the line.
inline constexpr const char *kWritingToSocket = "writting to socket";
inline constexpr const char *kCantTalkDebug =
    "\nIPX Discover  : Can't talk into the NetWare Export Services Agent";
inline constexpr const char *kCantEraseDumpfileDebug = "\nIPX Discover  : Can't erase dumpfile";
// Has a newline at both ends, unlike kCantConnectDebug and kCantTalkDebug, which leave the line
// open.
inline constexpr const char *kReceiveErrorDebug =
    "\nIPX Discover  : Receive from NetWare Export Services Agent error\n";
inline constexpr const char *kCantOpenDumpfileDebug = "IPX Discover  : Can't open dumpfile\n";
inline constexpr const char *kWriteIntoFileFailDebug = "IPX Discover  : Write into file fail\n";
inline constexpr const char *kReadingFromSocket = "reading from socket";
inline constexpr const char *kReceiveMoreErrorDebug =
    "IPX Discover  : Receive from NetWare Export Agent Services error";
// A separate catalogue key from kResponseOk, as the two texts differ. One cannot stand in for the
// other in a look-up.
inline constexpr const char *kResponseOkDebug = "IPX Discover  : The responsed messge is OK !\n";

// Agent error codes 1 to 7: console line, debug line, and for the codes
// that fail the job (4 to 7) the cause its failure line names.
struct AgentErrorText {
  const char *console;
  const char *debug;
  const char *cause;
};
inline constexpr AgentErrorText kAgentErrors[] = {
    {"IPX Discover  : No topology change since the last export\n",
     "IPX Discover  : No change since the last export\n", nullptr},
    {"IPX Discover  : The NMS database is empty\n", "IPX Discover  : The NMS database is empty\n", nullptr},
    {"IPX Discover  : Unknown error occurred. Try again later\n",
     "IPX Discover  : Unknown error occurred. Try again later\n", nullptr},
    {"IPX Discover  : The request is invalid\n", "IPX Discover  : The request is invalid\n",
     "the agent found the request invalid"},
    {"IPX Discover  : The password is invalid\n", "IPX Discover  : The password is invalid\n",
     "the agent refused the password"},
    {"IPX Discover  : The NMS database is not avaliable\n",
     "IPX Discover  : The NMS database is not avaliable\n", "the agent's NMS database is not available"},
    {"IPX Discover  : No requested version is supported\n",
     "IPX Discover  : No requested version is supported\n", "the agent supports no requested version"},
};

// Export reader.
inline constexpr const char *kUnableToOpenFile = "Unable to open file %s\n";
// Takes a string and then an int: "syntax error" and 7 give "syntax error token = 7".
inline constexpr const char *kSyntaxErrorFormat = "%s token = %d\n";
// Has no newline, so it can also fill the %s of a longer line.
inline constexpr const char *kStackOverflow = "yacc stack overflow";

// Database layer and icon placement: console lines.
inline constexpr const char *kAddedToDatabase = "IPX Discover  : Added %s to OTK Database\n";
inline constexpr const char *kDeletedFromDatabase = "IPX Discover  : Deleted %s from OTK Database\n";
inline constexpr const char *kDeleteFailed = "IPX Discover  : Failed to delete %s from OTK Database\n";
inline constexpr const char *kAddFailed = "IPX Discover  : Failed to add %s to OTK Database\n";
inline constexpr const char *kNoNameRefused =
    "IPX Discover  : Not adding an object with no name to OTK Database\n";
inline constexpr const char *kNameRefused =
    "IPX Discover : Not adding an object with %s as name to OTK Database\n";
inline constexpr const char *kAddFailedCopyKept =
    "IPX Discover  : Failed to add %s to OTK Database, the stored copy is kept\n";
inline constexpr const char *kAddressConflict =
    "IPX Discover  : Address conflict for %s, not written to OTK Database\n";
inline constexpr const char *kIndexFileFailed =
    "IPX Discover  : Failed to open a temporary file in OTK Database directory\n";
inline constexpr const char *kDatabaseOpenFailed = "IPX Discover  : Failed to open OTK Database\n";
inline constexpr const char *kDatabaseReadFailed = "IPX Discover  : Failed to read OTK Database\n";
inline constexpr const char *kSetColorFailed = "Ipx Discover: otkdb_set_color failed\n";

// Bus line rewrite, on standard error.
inline constexpr const char *kBusLockFailed = "otkdb_lock failed updating object %d \n";
// UpdateEthernet prints this with otk_error after it has released the lock.
inline constexpr const char *kBusUpdateFailed = "otkdb_update failed otk_errno %d\n";

// Scheduler: console lines.
inline constexpr const char *kJobCancelled =
    "IPX Discover  : Cancel the scheduling job for the NetWare Export Service %s due to unable to connect !\n";
inline constexpr const char *kDiscoveryDone = "IPX Discovery Done\n";
inline constexpr const char *kDoneTrailer = " \n";
inline constexpr const char *kStopJobLine =
    "IPX Discover  : Stop IPX Discover for Export Services Agent: %s at %s.\n";
inline constexpr const char *kStartJobLine =
    "IPX Discover  : Start to %s NetWare Export Services %s's database at %s!\n";
inline constexpr const char *kOperationCompleted =
    "IPX Discover  : The %s operation completed at %s !\n";
// A job that did not read and store the agent's whole reply: the operation,
// the time it started and one of the causes below.
inline constexpr const char *kOperationFailed = "IPX Discover  : The %s operation failed at %s: %s !\n";
inline constexpr const char *kCauseBadAddress = "the agent's IP address is not valid";
inline constexpr const char *kCauseNoSocket = "no socket could be made";
inline constexpr const char *kCauseNotConnected = "the agent could not be reached";
inline constexpr const char *kCauseRequestNotSent = "the request could not be sent";
inline constexpr const char *kCauseNoReply = "the agent sent no reply";
inline constexpr const char *kCauseReplyBrokeOff = "the reply broke off";
inline constexpr const char *kCauseReplyUnreadable = "the reply could not be read";
inline constexpr const char *kCauseReplyNotSaved = "the reply could not be saved";
inline constexpr const char *kCauseMapCorrupt = "the object map is corrupt";
inline constexpr const char *kCauseMapNotOpened = "the object map could not be opened";
inline constexpr const char *kCauseMapNotWritten = "the object map could not be written";
inline constexpr const char *kCauseMapNotEmptied = "the object map could not be emptied";
inline constexpr const char *kCauseIndexNotEmptied = "the address index could not be emptied";
inline constexpr const char *kCauseDatabaseNotOpened = "OTK Database could not be opened";
inline constexpr const char *kCauseChangesNotStored = "OTK Database did not store every change";
inline constexpr const char *kCauseDatabaseLocked = "OTK Database could not be locked";
inline constexpr const char *kCauseDatabaseBusy = "another discovery into OTK Database did not end in time";
inline constexpr const char *kCauseDirectoryBusy = "another discovery of this user did not end in time";
// An update whose object map cannot serve it: the map's path and why.
inline constexpr const char *kUpdateDoneAsLoad =
    "IPX Discover  : The object map %s %s, the update is done as a load !\n";
inline constexpr const char *kMapMissing = "is missing";
inline constexpr const char *kMapUnusable = "cannot be used";

// Scheduler: standard error.
inline constexpr const char *kDebugDiscoverMain = "\nipx_discover_main\n";
inline constexpr const char *kDebugRegister = "\nRegisterWithScheduler:\n";
// Needs an int; a wider type such as a 64-bit time_t has to be converted before it is passed.
inline constexpr const char *kDebugFireSecs = "fireSecs = %d\n";
inline constexpr const char *kTimeOfDayError = "gettimeofday error\n";
inline constexpr const char *kDebugSetTimer = "\nsettimer\n";
// Takes the name of the file that could not be erased.
inline constexpr const char *kCannotErase = "\nIPX Discover  : Can't erase %s.\n";

// Windows: start-up without a display.
inline constexpr const char *kCannotOpenDisplay = "otk_ipx_discover: cannot open the display\n";

// Windows: titles, labels and menu texts (looked up in the labels catalogue).
inline constexpr const char *kMainTitle = "IPX Discover Tool";
inline constexpr const char *kConsoleHeading = "IPX Discover Console Output";
inline constexpr const char *kStartDiscover = "Start Discover";
inline constexpr const char *kStopDiscover = "Stop Discover";
inline constexpr const char *kConfigurationButton = "Configuration ...";
inline constexpr const char *kConfigurationTitle = "IPX Discover Tool Configuration";
inline constexpr const char *kAddConnections = "Add Object Connections:";
inline constexpr const char *kYes = "Yes";
inline constexpr const char *kNo = "No";
inline constexpr const char *kAgentHeading = "Export Service Agent";
// The spaces around the word are part of the catalogue key as well as of the button's label, so
// trimming them breaks the look-up.
inline constexpr const char *kAdd = "  Add ";
inline constexpr const char *kChange = "Change";
inline constexpr const char *kRemove = "Remove";
inline constexpr const char *kServerName = "Server Name:";
inline constexpr const char *kEnterPassword = "Enter Password:";
inline constexpr const char *kConfirmPassword = "Confirm Password:";
inline constexpr const char *kIpAddress = "IP Address:";
inline constexpr const char *kScheduleDiscover = "   Schedule Discover:";
inline constexpr const char *kDateFormat = "    Date Format:";
// The two date orders read the same digits differently: 3/4 is 4 March in this one and 3 April in
// the next.
inline constexpr const char *kMonthDayYear = "month/day/year";
inline constexpr const char *kDayMonthYear = "day/month/year";
inline constexpr const char *kStartDate = "Start Date:";
// The leading space brings the label to eleven characters, the same as "Start Date:". " Stop
// Time:" matches "Start Time:" in the same way.
inline constexpr const char *kStopDate = " Stop Date:";
inline constexpr const char *kStartTime = "Start Time:";
inline constexpr const char *kStopTime = " Stop Time:";
inline constexpr const char *kPeriodTime = "Period Time:";
// The marks settle a twelve-hour reading: 12:30 am is half past midnight, 12:30 pm is half past
// noon.
inline constexpr const char *kAm = "am";
inline constexpr const char *kPm = "pm";
inline constexpr const char *kApply = "Apply";
inline constexpr const char *kReset = "Reset";
inline constexpr const char *kContinue = "Continue";

// Windows: notices on the configuration window.
inline constexpr const char *kNoAgents = "No netware export service agents to talk to !";
inline constexpr const char *kAddNeedsFields = "Please add a server name, passwd, and ip address for the server!";
inline constexpr const char *kChangeNeedsFields =
    "Please add a server name, passwd, and ip address for a valid server !";
// This and the next four notices end with a colon and a space, so that a detail can follow on the
// same line.
inline constexpr const char *kInvalidIpAddress = "Invalid IP Address: ";
inline constexpr const char *kDuplicatedName = "Duplicated Server Name: ";
inline constexpr const char *kInvalidPassword = "Invalid Password: ";
inline constexpr const char *kInvalidDate = "Invalid Date: ";
inline constexpr const char *kInvalidTime = "Invalid Time: ";
// An entry that does not fit its place in the agent record; the field's
// label follows (never its text: it may be a password).
inline constexpr const char *kEntryTooLong = "Entry too long (at most 19 characters): ";

// Process control: standard error (debug output) and the console.
inline constexpr const char *kPipeFailed = "IPX Discover: pipe() failed\n";
inline constexpr const char *kForkFailed = "IPX Discover: fork() failed\n";
// Takes the process id as an int, as does kDebugSendingKill.
inline constexpr const char *kDebugChildPid = "child pid = %d\n";
inline constexpr const char *kDebugExitingChild = "\nExiting Child Discover Main\n";
inline constexpr const char *kDataWriteError = "IPX_discover: data write error\n";
// Failure, success and the end of the data have separate texts, so the debug output shows how far
// the child's reading got.
inline constexpr const char *kChildReadFailed = "IPX_discover child: read failed \n";
inline constexpr const char *kChildReadOk = "IPX_discover child: read successfully \n";
inline constexpr const char *kChildReadFinish = "IPX_discover child: read data finish \n";
inline constexpr const char *kDebugReaper = "discover_reaper\n";
// SIGKILL cannot be caught, so a child ended this way runs no cleanup of its own. Whatever it
// leaves behind is for the parent to deal with.
inline constexpr const char *kDebugSendingKill = "Sending SIGKILL to child %d\n";
inline constexpr const char *kDebugKillChild = "kill child\n";
// A bare prefix without colon or newline; the code that prints it supplies the rest of the line.
inline constexpr const char *kKillErrorPrefix = "IPX Discover";
// The leading newline puts the notice on a fresh line even if the output before it stopped in the
// middle of one.
inline constexpr const char *kDiscoverStopped = "\nIPX Discover Stopped.\n";
inline constexpr const char *kDebugDestroy = "in destroy func\n";
// Takes the path of the log file, such as one made from kLogFileFormat.
inline constexpr const char *kCannotUnlinkLog = "Cannot unlink logfile %s\n";

}  // namespace ipx::text
