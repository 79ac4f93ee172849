// Locale set-up and the binding of the tools' message catalogues.
#pragma once

#include <initializer_list>
#include <string>

namespace otk {

// The text domains every catalogue-using tool binds.
inline constexpr const char *kLabelsDomain = "QRVN_OTK_TOOLS_LABELS";
inline constexpr const char *kMessagesDomain = "QRVN_OTK_MESSAGES";
inline constexpr const char *kSchemasDomain = "QRVN_OTK_SCHEMAS_22";
inline constexpr const char *kLibDomain = "QRVN_OTK_LIB_22";

// $OTKHOME/lib/locale, or the installed default when OTKHOME is not set.
std::string locale_directory();

// Sets every locale category from the environment, keeps LC_NUMERIC at "C"
// (settings files and PostScript need a decimal point), and binds the four
// text domains, plus any extra ones, to locale_directory().
void set_locale_and_bind_domains(std::initializer_list<const char *> extra_domains = {});

}  // namespace otk
