/* Management database library: elements, their properties, colours, agent
 * schemas and view positions, kept in one database shared by every tool.
 * Non-zero means success unless a call says otherwise. Texts and lists the
 * library returns belong to it; a list goes back through otkdb_free_list. */
#ifndef OTKDB_H
#define OTKDB_H

#ifdef __cplusplus
extern "C" {
#endif

/* Caller-owned buffer holding one whole element. */
typedef char otkdb_buffer[8192];

/* A property value: a text, or an integer when the caller asked for code 3
 * and the text is a whole number. */
typedef struct {
  union {
    const char *text;
    long integer;
  } value;
  long reserved;
} otkdb_value; /* 16 bytes */

/* Property type codes. */
enum { OTKDB_TYPE_ABSENT = 0, OTKDB_TYPE_INTEGER = 3, OTKDB_TYPE_TEXT = 10 };

/* The last error code, set by a failing call. */
extern int otk_error;

/* $OTK_DATABASE_DIR, else $OTKHOME/db, else /var/opt/QRVNtool/otk/db. */
const char *otkutil_get_database_dir(void);
/* Opens the database in that directory, creating it (with the root view
 * "Home") when missing; calling it again keeps the open database. */
int otkdb_open(void);
/* A connection belongs to the process that opened it: in a forked child the
 * first call opens the child's own, on the same directory, with no lock held.
 * otkdb_lock(wait, bounded): the write lock. With wait 0 it fails at once
 * when another process holds it; otherwise it waits, for a few seconds when
 * bounded is non-zero, else as long as it takes. Inside one process it
 * nests: an inner lock succeeds at once and its unlock ends nothing; what
 * was done under the lock commits at the outermost otkdb_unlock. Adds,
 * updates and deletes made without the lock commit one by one. Once a
 * storage failure has undone the lock's work, every write is refused until
 * the outermost otkdb_unlock, which then fails (OTKDB_ERR_STORAGE). */
int otkdb_lock(int, int);
int otkdb_unlock(void);
/* otkdb_begin_read(): a read transaction. Every read until the outermost
 * otkdb_end_read sees the database as it was when it began, and costs
 * no transaction of its own; it neither waits for another process's writes
 * nor delays them. It nests, and inside the write lock it only counts (the
 * lock's transaction is the snapshot). Inside it the write lock, and writes
 * made without the lock, are refused (OTKDB_ERR_READING); an enumeration of
 * a view also reads its elements, so reading them one by one is cheap. */
int otkdb_begin_read(void);
int otkdb_end_read(void);
int otkdb_read(const char *name, otkdb_buffer buf);
int otkdb_init_buffer(const char *name, const char *type, otkdb_buffer buf);
/* Stores the buffer under its element name, which fails when that name is
 * taken; otkdb_update stores it over the element of that name, which fails
 * when there is none. */
int otkdb_add(otkdb_buffer buf);
int otkdb_update(otkdb_buffer buf);
int otkdb_delete(const char *name);
const char *otkdb_get_element_type(otkdb_buffer buf);
/* *type in: the wanted code; out: the actual one. A null type reads text. */
otkdb_value otkdb_get_property(otkdb_buffer buf, const char *name, int *type);
/* A null text takes the property away. Setting "Name" also renames the
 * element in the buffer: the text must be a name otkdb_init_buffer takes, and
 * when it does not fit neither changes; taking "Name" away keeps the name. */
int otkdb_set_property(otkdb_buffer buf, const char *name, const char *text);
int otkdb_get_color(otkdb_buffer buf, int *r, int *g, int *b);
int otkdb_set_color(otkdb_buffer buf, int r, int g, int b);
/* The elements of a view (null: every element) in order of addition, as
 * they were when the call was made; null when there are none or the name is
 * not a view, or the database could not be read: otk_error is then
 * OTKDB_ERR_NONE, OTKDB_ERR_NOT_FOUND or OTKDB_ERR_STORAGE. The second
 * argument is not used. */
void *otkdb_enumerate_elements(const char *view, int);
const char *otkdb_get_next_element(void *handle);
void otkdb_free_enumeration_handle(void *handle);
char **otkdb_enumerate_views(otkdb_buffer buf);
char **otkdb_enumerate_agents(otkdb_buffer buf);
char **otkdb_enumerate_connections(otkdb_buffer buf);
void otkdb_free_list(char **list);
int otkdb_get_view(otkdb_buffer buf, const char *view, int *x, int *y, int *z, int *x1, int *y1);
int otkdb_add_to_view(otkdb_buffer buf, const char *view, int x, int y, int z, int x1, int y1);
int otkdb_delete_from_view(otkdb_buffer buf, const char *view);
int otkdb_get_agent(otkdb_buffer buf, const char *agent, int *flag, char proxy[200]);
int otkdb_add_agent(otkdb_buffer buf, const char *agent, const char *proxy);
int otkdb_delete_agent(otkdb_buffer buf, const char *agent);
/* The icon file name of an element type, from the glyph table
 * $OTKHOME/share/otk_glyphs.txt, or the source tree's share/otk_glyphs.txt
 * when OTKHOME is not set or has none; null for a type not listed. */
const char *otkdb_get_element_glyph(const char *type);

#ifdef __cplusplus
}
#endif

#endif
