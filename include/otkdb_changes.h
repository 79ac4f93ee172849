/* The record of committed changes: every add, update and delete that
 * committed, in order, under a rising sequence number. Whoever sends
 * database events keeps the last sequence it sent and asks for the next. */
#ifndef OTKDB_CHANGES_H
#define OTKDB_CHANGES_H

#include "otkdb.h"

#ifdef __cplusplus
extern "C" {
#endif

enum { OTKDB_CHANGE_CREATED = 1, OTKDB_CHANGE_CHANGED = 2, OTKDB_CHANGE_DELETED = 3 };

typedef struct {
  long sequence;
  int kind;                         /* OTKDB_CHANGE_... */
  char name[sizeof(otkdb_buffer)];  /* the element's name, NUL-terminated */
} otkdb_change;

/* The sequence number of the latest committed change; 0 when there is none,
 * -1 when the database is not open or cannot be read. */
long otkdb_last_change(void);

/* The first committed change after sequence number `after` into *change:
 * 1 when there is one, 0 when there is none or on failure (otk_error). */
int otkdb_next_change(long after, otkdb_change *change);

/* "created", "changed" or "deleted", the names database events carry;
 * null for an unknown kind. */
const char *otkdb_change_kind_name(int kind);

#ifdef __cplusplus
}
#endif

#endif
