/*
 * Defines the windows' shared key and translates label texts through gettext.
 */
#include "window_instance.h"

#include <libintl.h>

#include "common/catalog.h"

trellik::Key INSTANCE = 0;

std::string label(const char *text) { return dgettext(otk::kLabelsDomain, text); }
