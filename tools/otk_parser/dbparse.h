// The schema reader's interface: the callbacks that a program linking the
// reader supplies, and the accessors the callbacks may use while they run.
//
// Texts passed to a callback are valid only during the call; an absent
// enumeration name is passed as a null pointer.  Callbacks return an
// integer that the reader ignores.
#pragma once

int dbparse_newAgent(const char *name, int proxy);
int dbparse_endAgent();
int dbparse_newGroup(const char *name, int table);
int dbparse_endGroup();
int dbparse_newAttribute(const char *name, int type, int size, const char *enumName, int access);
int dbparse_newAgentError(int number, const char *text);
int dbparse_beginEnumeration(const char *name, int inAgent);
int dbparse_nextEnumeration(int value, const char *name);
int dbparse_endEnumeration(const char *name, int inAgent);
int dbparse_newNamespace(const char *name);
int dbparse_newRecord(const char *name);
int dbparse_newField(const char *name, int type, int size, const char *enumName);
int dbparse_endFields();  // called by the inserter variant only
int dbparse_endRecord();
int dbparse_newInstance(const char *name);
int dbparse_beginInstanceFields();
int dbparse_nextInstanceField(const char *text);
int dbparse_endInstanceFields();
int dbparse_storeInstance();
int dbparse_endInstance();
int dbparse_beginCluster();
int dbparse_beginClusterRec(const char *name);
int dbparse_endClusterRec();
int dbparse_endCluster();

// The capabilities of the construct being read (complete when a header's
// callback runs, empty again after it).
const char *dbparse_getDescription();
const char *dbparse_getUnits();
const char *dbparse_getCharacteristics();
const char *dbparse_getMap();
int dbparse_getSerial();
int dbparse_getRpcid();

int dbparse_getlineno();
int dbparse_errors();
void dbparse_inc_error();
int dbparse_parsing();  // non-zero while a parse runs
