/* Values the management database library leaves in otk_error when a call
 * fails; the tools only print them. */
#ifndef OTKDB_ERRORS_H
#define OTKDB_ERRORS_H

enum {
  OTKDB_ERR_NONE = 0,
  OTKDB_ERR_NOT_OPEN = 1,     /* otkdb_open has not succeeded */
  OTKDB_ERR_STORAGE = 2,      /* the database file could not be read or written */
  OTKDB_ERR_NOT_FOUND = 3,    /* no such element, property, view position or agent */
  OTKDB_ERR_EXISTS = 4,       /* an element of that name is already stored */
  OTKDB_ERR_TOO_LARGE = 5,    /* the element would not fit the 8192-byte buffer */
  OTKDB_ERR_BAD_ARGUMENT = 6, /* a null or empty name, a colour beyond 0-255, ... */
  OTKDB_ERR_BAD_BUFFER = 7,   /* the buffer holds no element made by this library */
  OTKDB_ERR_LOCKED = 8,       /* another process holds the write lock */
  OTKDB_ERR_NOT_LOCKED = 9,   /* otkdb_unlock without a lock held */
  OTKDB_ERR_READING = 10,     /* a write, or the write lock, asked for inside a read transaction */
  OTKDB_ERR_NOT_READING = 11  /* otkdb_end_read without a read transaction open */
};

#endif
