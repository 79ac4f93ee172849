// Recognising the elements discovery writes by their names and types: the
// internetwork view, subnet views, their ethernet buses and components.
#pragma once

// The name contains "-Internetwork".
bool IsANet(const char *name);
// The name contains "-ipx-network".
bool IsASubNet(const char *name);
// The name contains "-ipx-n" (buses, and every subnet view too).
bool IsABusName(const char *name);
// The element type begins with "component".
bool IsAComponent(const char *type);

// Every subnet view gets an ethernet bus.
int MustHaveAnEthernet(const char *view_name);

// The bus of a subnet view: the text before the first "-ipx-network" followed
// by "-ipx-n". The result lives in one static buffer until the next call; a
// name too long for it gives an empty text rather than a cut, wrong name.
const char *GetBusNameFromSubNetName(const char *subnet_view_name);
