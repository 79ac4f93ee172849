/*
 * Holds one dialect for the whole process, the checker's until another is set; only its address is
 * kept, so the object must outlive its use.
 */
#include "otk_parser/dialect.h"

#include "common/catalog.h"
#include "otk_parser/message_format.h"

namespace schema {
namespace {

const Dialect *active = &kCheckerDialect;

}  // namespace

const Dialect &current_dialect() { return *active; }

void set_current_dialect(const Dialect &dialect) { active = &dialect; }

const char *reader_text(const char *text) {
  if (!active->catalogue) return text;
  return checked_translation(otk::kMessagesDomain, text);
}

}  // namespace schema
