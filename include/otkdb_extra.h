/* Calls of our own beyond those the tools make: what a fixture loader and a
 * dump need to write and list everything an element holds. Like the other
 * buffer calls they touch the buffer only. */
#ifndef OTKDB_EXTRA_H
#define OTKDB_EXTRA_H

#include "otkdb.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Connections: names of the elements this one is drawn joined to, listed by
 * otkdb_enumerate_connections. Non-zero on success; a name already listed
 * stays listed once. */
int otkdb_add_connection(otkdb_buffer buf, const char *name);

/* The names of the element's properties in the order they were set, or
 * null when it has none; given back with otkdb_free_list. */
char **otkdb_enumerate_properties(otkdb_buffer buf);

#ifdef __cplusplus
}
#endif

#endif
