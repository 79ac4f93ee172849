/* Listeners for database events. Each is a program on this host's rpcbind
 * (by program and version) with the procedure that takes the events; after
 * every commit that changed elements the committing process sends each
 * listener of this host, other than itself, event messages numbered one
 * after the other, and drops a listener that cannot be reached. Nothing is sent while nobody listens. */
#ifndef OTKDB_LISTENERS_H
#define OTKDB_LISTENERS_H

#ifdef __cplusplus
extern "C" {
#endif

/* Adds this process's listener (replacing one of the same host, program and
 * version, whose count of messages it keeps): 1, or 0 on failure (otk_error). */
int otkdb_add_listener(const char *host, unsigned long program, unsigned long version,
                       unsigned long procedure);

/* Removes that listener: 1 when it was there, 0 when not or on failure. */
int otkdb_remove_listener(const char *host, unsigned long program, unsigned long version);

/* How many listeners are registered; -1 on failure. */
long otkdb_count_listeners(void);

/* How many event messages the committing processes have numbered for that
 * listener so far (each message carries its number, one more than the one
 * before); -1 when it is not registered (otk_error OTKDB_ERR_NOT_FOUND) or
 * on failure. */
long otkdb_listener_told(const char *host, unsigned long program, unsigned long version);

#ifdef __cplusplus
}
#endif

#endif
