/*
 * Describes, one row per item, how node attributes map to the stored element for four families:
 * components, buses, internetwork views and subnet views. A row names the stored item, its kind
 * and the node attribute behind it, and some add a suffix to the value. The pairing functions are
 * handed a table with its row count, and IsValueRow tells rows that carry a value from those that
 * only describe. The tables depend on each other, because one family's view rows must give the
 * names that another family's Name row produces. Unused texts are empty and not null, since the
 * rows are compared with strcmp.
 */
#include "element_property_tables.h"

#include <cstring>

// The address group rows list five stored names in one text, so an address, its physical address
// and its frame types stay together; the for-definition-only rows describe the single names. Three
// groups are defined, without a number and with 1 and 2. IPX_Printer has two rows because either
// of two node attributes can supply it. Bridge, Router, IPX_Terminal_Server, IPX_Printer,
// Novell_NMS_Console and Unixware are flag names of elemBuf, so values set there stay out of the
// buffer. Rows such as Contact or Location have no node attribute behind them.
const nxis2otk otkCommonComponentPropertiesTable[] = {
    {"", "read-only-from-3btree-db", "netaddresses", "", "key", ""},
    {"component.Netware_Router", "type", "nvl_box", "", "type", ""},
    {"Name", "Property", "name", "", "", "exact"},
    {"IP_Address,IPX_Address,Physical_Address,Frame_of_IP_Address,Frame_of_IPX_Address",
     "otk-address-group", "netaddress", "", "", "exact"},
    {"IP_Address1,IPX_Address1,Physical_Address1,Frame_of_IP_Address1,Frame_of_IPX_Address1",
     "otk-address-group", "netaddress1", "", "", "exact"},
    {"IP_Address2,IPX_Address2,Physical_Address2,Frame_of_IP_Address2,Frame_of_IPX_Address2",
     "otk-address-group", "netaddress2", "", "", "exact"},
    {"IP_Address", "for-definition-only", "nNumberIP", "", "", "exact"},
    {"IP_Address1", "for-definition-only", "nNumberIP", "", "", "exact"},
    {"IP_Address2", "for-definition-only", "nNumberIP", "", "", "exact"},
    {"IPX_Address", "for-definition-only", "nNumberIPX", "", "", "exact"},
    {"IPX_Address1", "for-definition-only", "nNumberIPX", "", "", "exact"},
    {"IPX_Address2", "for-definition-only", "nNumberIPX", "", "", "exact"},
    {"Physical_Address", "for-definition-only", "physicalAddr", "", "", "exact"},
    {"Physical_Address1", "for-definition-only", "physicalAddr", "", "", "exact"},
    {"Physical_Address2", "for-definition-only", "physicalAddr", "", "", "exact"},
    {"Frame_of_IP_Address", "for-definition-only", "frameTypeIP", "", "", "exact"},
    {"Frame_of_IP_Address1", "for-definition-only", "frameTypeIP", "", "", "exact"},
    {"Frame_of_IP_Address2", "for-definition-only", "frameTypeIP", "", "", "exact"},
    {"Frame_of_IPX_Address", "for-definition-only", "frameTypeIPX", "", "", "exact"},
    {"Frame_of_IPX_Address1", "for-definition-only", "frameTypeIPX", "", "", "exact"},
    {"Frame_of_IPX_Address2", "for-definition-only", "frameTypeIPX", "", "", "exact"},
    {"Contact", "Property", "", "", "", ""},
    {"User", "Property", "", "", "", ""},
    {"Location", "Property", "", "", "", ""},
    {"Description", "Property", "", "", "", ""},
    {"SNMP_RdCommunity", "Property", "", "", "", ""},
    {"SNMP_WrCommunity", "Property", "", "", "", ""},
    {"SNMP_Vendor_Proxy", "Property", "", "", "", ""},
    {"SNMP_Timeout", "Property", "", "", "", ""},
    {"SNMP_SysObjectId", "Property", "", "", "", ""},
    {"Internal_Network_Address", "Property", "internalNetAddr", "", "", ""},
    {"SFT_Level", "Property", "sftLevel", "", "", ""},
    {"Netware_File_Server", "Property", "nvl_nwfilesvr", "", "", ""},
    {"Netware_Print_Server", "Property", "nvl_nwprintsvr", "", "", ""},
    {"SFT_III_Server", "Property", "nvl_sft3svr", "", "", ""},
    {"MS_Engine", "Property", "nvl_msengine", "", "", ""},
    {"IO_Engine", "Property", "nvl_ioengine", "", "", ""},
    {"Novell_Hub", "Property", "nvl_hubfunc", "", "", ""},
    {"Lantern_Agent", "Property", "nvl_lantern", "", "", ""},
    {"RMON_Agent", "Property", "nvl_rmonagent", "", "", ""},
    {"Bridge", "Property", "nvl_bridge", "", "", ""},
    {"Router", "Property", "nvl_ipxrouter", "", "", ""},
    {"NetExplorer", "Property", "nvl_netxplorer", "", "", ""},
    {"Netware_Management_Agent", "Property", "nvl_nma", "", "", ""},
    {"Old_Netware_Management_Agent", "Property", "nvl_old_nma", "", "", ""},
    {"LAN_Analyzer_Agent", "Property", "nvl_nla", "", "", ""},
    {"Netware_Comm_Server", "Property", "nvl_nwcommsvr", "", "", ""},
    {"Netware_Connect", "Property", "nvl_nwconnect", "", "", ""},
    {"IPX_Terminal_Server", "Property", "nvl_terminalsvr", "", "", ""},
    {"IPX_Printer", "Property", "nvl_hp_netprinter", "", "", ""},
    {"IPX_Printer", "Property", "nvl_intel_netprinter", "", "", ""},
    {"Novell_NMS_Console", "Property", "nvl_nmssvr", "", "", ""},
    {"Unixware", "Property", "nvl_unixware", "", "", ""},
    {"view", "view", "nNumber", "-ipx-network", "", "exact"},
    {"view", "view", "nNumber_nvl_contain", "-Internetwork", "", "exact"},
    {"Connection", "Connection", "", "", "", "exact"},
    {"Agent", "Agent", "Agent", "", "", "exact"},
};
// Derived from the array itself, so adding or removing a row keeps the count right. This works
// only where the full array is visible, not through a pointer.
const int kComponentTableRows = sizeof otkCommonComponentPropertiesTable / sizeof(nxis2otk);

// The bus takes its name from the network number with "-ipx-n" and its view from the same number
// with "-ipx-network". Number 00A1 gives bus "00A1-ipx-n" in view "00A1-ipx-network", the same
// pair GetBusNameFromSubNetName derives. IPX_Network_Address keeps the bare number.
const nxis2otk nxis2otkbus_IPX_ethernetTable[] = {
    {"bus.IPX_ethernet", "type", "nvl_network", "", "type", ""},
    {"Name", "Property", "nNumber", "-ipx-n", "key", ""},
    {"IPX_Network_Address", "Property", "nNumber", "", "", ""},
    {"Description", "Property", "", "", "", ""},
    {"Glyph_State", "Property", "", "", "", ""},
    {"Default_Proxy", "Property", "", "", "", ""},
    {"view", "view", "nNumber", "-ipx-network", "", "exact"},
    {"Connection", "Connection", "", "", "", "exact"},
    {"Agent", "Agent", "", "", "", "exact"},
};
// Nine rows at present.
const int kBusTableRows = sizeof nxis2otkbus_IPX_ethernetTable / sizeof(nxis2otk);

// The view's name is the world's name with "-Internetwork", while its own parent view is taken
// from nvl_contain without a suffix.
const nxis2otk nxis2otkview_IPX_networkTable[] = {
    {"view.IPX_network", "type", "nvl_world", "", "type", ""},
    {"Name", "Property", "name", "-Internetwork", "key", ""},
    {"Description", "Property", "", "", "", ""},
    {"Glyph_State", "Property", "", "", "", ""},
    {"view", "view", "nvl_contain", "", "", "exact"},
    {"Connection", "Connection", "", "", "", "exact"},
    {"Agent", "Agent", "", "", "", "exact"},
};
const int kNetworkViewTableRows = sizeof nxis2otkview_IPX_networkTable / sizeof(nxis2otk);

// Uses network attributes as the bus table does, but names the element with "-ipx-network". The
// parent view is built from nvl_contain, which makeNetworkTuples has to fill with the world's name
// first: a world named Lab gives "Lab-Internetwork", matching the Name row of the internetwork
// view. With the identifier still in place the two names would differ.
const nxis2otk nxis2otkview_IPX_subnetTable[] = {
    {"view.IPX_subnet", "type", "nvl_network", "", "type", ""},
    {"Name", "Property", "nNumber", "-ipx-network", "key", ""},
    {"Description", "Property", "", "", "", ""},
    {"Glyph_State", "Property", "", "", "", ""},
    {"view", "view", "nvl_contain", "-Internetwork", "", "exact"},
    {"Connection", "Connection", "", "", "", "exact"},
    {"Agent", "Agent", "", "", "", "exact"},
};
const int kSubnetViewTableRows = sizeof nxis2otkview_IPX_subnetTable / sizeof(nxis2otk);

// A row has to pass all three tests. The type row, the definition rows and the index row are
// turned away, while key rows, address groups, views, connections and agents count as values. A
// row with an empty attribute, such as Description, also counts, so callers cannot take true to
// mean that a node supplies the value.
bool IsValueRow(const nxis2otk &row) {
  return std::strcmp(row.how, kHowType) != 0 && std::strcmp(row.kind, kForDefinitionOnly) != 0 &&
         std::strcmp(row.kind, kReadOnlyFromIndex) != 0;
}
