#include "otk_parser/message_format.h"

#include <cctype>
#include <libintl.h>
#include <optional>
#include <string>
#include <unordered_map>

namespace schema {
namespace {

constexpr std::string_view kFlags = "-+ #0'";
constexpr std::string_view kLengths = "hljztLq";
constexpr std::string_view kConversions = "diouxXeEfFgGaAcsp";

// The length modifiers and conversion letter of each conversion, joined by
// "|"; nothing when the format holds a conversion we never accept.
std::optional<std::string> conversion_signature(std::string_view format) {
  std::string signature;
  size_t i = 0;
  while ((i = format.find('%', i)) != std::string_view::npos) {
    ++i;
    if (i < format.size() && format[i] == '%') {
      ++i;
      continue;
    }
    while (i < format.size() && kFlags.find(format[i]) != std::string_view::npos) ++i;
    while (i < format.size() && (std::isdigit(static_cast<unsigned char>(format[i])) || format[i] == '.')) ++i;
    size_t start = i;
    while (i < format.size() && kLengths.find(format[i]) != std::string_view::npos) ++i;
    if (i >= format.size() || kConversions.find(format[i]) == std::string_view::npos) return std::nullopt;
    ++i;
    signature.append(format.substr(start, i - start)).push_back('|');
  }
  return signature;
}

}  // namespace

bool same_conversions(std::string_view original, std::string_view translated) {
  auto expected = conversion_signature(original);
  auto actual = conversion_signature(translated);
  return expected && actual && *expected == *actual;
}

const char *checked_translation(const char *domain, const char *format) {
  // Formats are the programs' own literals and the catalogue does not change
  // during a run: each is looked up and checked once.
  static std::unordered_map<const char *, const char *> checked;
  auto known = checked.find(format);
  if (known != checked.end()) return known->second;
  const char *translated = dgettext(domain, format);
  if (translated != format && !same_conversions(format, translated)) translated = format;
  checked.emplace(format, translated);
  return translated;
}

}  // namespace schema
