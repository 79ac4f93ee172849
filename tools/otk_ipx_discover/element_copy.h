// A copy of a whole element buffer under another element name. New elements
// are built under a placeholder name until their "Name" row is written;
// they are committed under that name.
#pragma once

#include "otkdb.h"

// False when the copy is incomplete (the target buffer is then unusable).
bool CopyElementAs(otkdb_buffer from, const char *name, otkdb_buffer to);
