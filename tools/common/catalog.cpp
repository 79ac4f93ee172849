/*
 * Prepares a tool for translated messages: the locale comes from the environment, and each text
 * domain is bound to one directory.
 */
#include "common/catalog.h"

#include <clocale>
#include <cstdlib>
#include <libintl.h>

namespace otk {

std::string locale_directory() {
  const char *home = std::getenv("OTKHOME");
  if (home == nullptr) return "/opt/QRVNtool/otk/lib/locale";
  return std::string(home) + "/lib/locale";
}

void set_locale_and_bind_domains(std::initializer_list<const char *> extra_domains) {
  std::setlocale(LC_ALL, "");
  // Has to follow the LC_ALL call, which sets LC_NUMERIC too and could bring in a decimal comma.
  std::setlocale(LC_NUMERIC, "C");
  const std::string dir = locale_directory();
  for (const char *domain : {kLabelsDomain, kMessagesDomain, kSchemasDomain, kLibDomain})
    bindtextdomain(domain, dir.c_str());
  for (const char *domain : extra_domains) bindtextdomain(domain, dir.c_str());
}

}  // namespace otk
