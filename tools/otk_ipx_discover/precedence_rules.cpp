/*
 * Holds the ordered rules that turn what is known about a machine into a component type.
 * otkElem::setPrecedence tries them from the top and takes the first whose required names are all
 * found in the new buffer, so specific rules stand before general ones. The router number of the
 * chosen rule then decides whether the element gets router links and may stay in an internetwork
 * view.
 */
#include "precedence_rules.h"

namespace {

// The required names of each rule; "Router", "Bridge", "Unixware",
// "Novell_NMS_Console", "IPX_Printer" and "IPX_Terminal_Server" are the
// element buffer's flags, the others element properties.
constexpr const char *kRule0[] = {"Physical_Address1", "Physical_Address2", "Internal_Network_Address"};
constexpr const char *kRule1[] = {"Physical_Address1", "Physical_Address2", "IPX_Address1", "IPX_Address2", "Router"};
constexpr const char *kRule2[] = {"Physical_Address1", "Physical_Address2", "IPX_Address1", "IPX_Address2", "Bridge"};
// The flag alone is enough here, without an address. Apart from this rule and the next, each rule
// asks for a physical address, so a buffer with neither flag nor physical address gets no type.
constexpr const char *kRule3[] = {"Router"};
constexpr const char *kRule4[] = {"Bridge"};
constexpr const char *kRule5[] = {"Physical_Address1", "Physical_Address2", "IPX_Address1", "IPX_Address2"};
constexpr const char *kRule6[] = {"Physical_Address1", "Physical_Address2", "IPX_Address1"};
constexpr const char *kRule7[] = {"Physical_Address1", "Physical_Address2", "IPX_Address2", "Router"};
constexpr const char *kRule8[] = {"Physical_Address1", "Internal_Network_Address"};
constexpr const char *kRule9[] = {"Physical_Address1", "Unixware"};
constexpr const char *kRule10[] = {"Physical_Address1", "Novell_NMS_Console"};
constexpr const char *kRule11[] = {"Physical_Address1", "IPX_Printer"};
constexpr const char *kRule12[] = {"Physical_Address1", "IPX_Terminal_Server"};
constexpr const char *kRule13[] = {"Physical_Address1", "Netware_Print_Server"};
constexpr const char *kRule14[] = {"Physical_Address1", "Lantern_Agent"};
constexpr const char *kRule15[] = {"Physical_Address2", "Internal_Network_Address"};
constexpr const char *kRule16[] = {"Physical_Address2", "Unixware"};
constexpr const char *kRule17[] = {"Physical_Address2", "Novell_NMS_Console"};
constexpr const char *kRule18[] = {"Physical_Address2", "IPX_Printer"};
constexpr const char *kRule19[] = {"Physical_Address2", "IPX_Terminal_Server"};
constexpr const char *kRule20[] = {"Physical_Address2", "Netware_Print_Server"};
constexpr const char *kRule21[] = {"Physical_Address2", "Lantern_Agent"};
constexpr const char *kRule22[] = {"Physical_Address1", "IPX_Address1"};
constexpr const char *kRule23[] = {"Physical_Address2", "IPX_Address2"};

// N is deduced from the array, so the count matches the names when a rule's list grows or shrinks.
template <unsigned N>
constexpr precedenceRule rule(const char *type, const char *const (&required)[N], unsigned router) {
  return {type, required, N, router};
}

}  // namespace

// Moving an entry can change types. A buffer with Physical_Address1, IPX_Address1 and
// Netware_Print_Server stops at kRule13 as a print server; with kRule22 higher up it would become
// an IPX_PC. The type names also serve removeIfNonIPX, which drops the stored copies when none of
// them has a type listed here.
const precedenceRule precedenceRulesTable[] = {
    rule("component.Netware_Router", kRule0, 1),
    rule("component.IPX_Router", kRule1, 1),
    rule("component.IPX_Bridge", kRule2, 0),
    rule("component.IPX_Router", kRule3, 1),
    rule("component.IPX_Bridge", kRule4, 0),
    rule("component.IPX_Router", kRule5, 1),
    rule("component.IPX_Router", kRule6, 1),
    rule("component.IPX_Router", kRule7, 1),
    rule("component.Netware_Server", kRule8, 0),
    rule("component.Unixware", kRule9, 0),
    rule("component.Novell_NMS_Console", kRule10, 0),
    rule("component.IPX_Printer", kRule11, 0),
    rule("component.IPX_Terminal_Server", kRule12, 0),
    rule("component.IPX_Print_Server", kRule13, 0),
    rule("component.IPX_Lantern_Device", kRule14, 0),
    rule("component.Netware_Server", kRule15, 0),
    rule("component.Unixware", kRule16, 0),
    rule("component.Novell_NMS_Console", kRule17, 0),
    rule("component.IPX_Printer", kRule18, 0),
    rule("component.IPX_Terminal_Server", kRule19, 0),
    rule("component.IPX_Print_Server", kRule20, 0),
    rule("component.IPX_Lantern_Device", kRule21, 0),
    rule("component.IPX_PC", kRule22, 0),
    rule("component.IPX_PC", kRule23, 0),
};
const unsigned kPrecedenceRuleCount = sizeof precedenceRulesTable / sizeof(precedenceRule);
