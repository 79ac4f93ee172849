#include "ipx_placement.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "messages.h"
#include "element_names.h"
#include "otkdb.h"
#include "otkdb_changes.h"
#include "otk_db.h"
#include "otkdb_handles.h"

namespace {

constexpr const char *kRootView = "Home";
constexpr const char *kSubnetViewType = "view.IPX_subnet";
constexpr const char *kRouterTypes[] = {"component.IPX_Router", "component.Netware_Router"};
constexpr int kLockTries = 5;
constexpr unsigned kLockPauseSeconds = 1;

std::unique_ptr<_VNode> vnList;
_VNode *latestVn = nullptr;
Position lastPosition;
ExtCoordinates lastExtCoordinate;
int enetChanged = 0;
// The database's latest change when the generators were last in step with
// it; none while they are not.
constexpr long kNothingPlaced = -2;
long placedUpTo = kNothingPlaced;

bool starts_with(const char *text, const char *prefix) {
  return text != nullptr && std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// Compares prefixes, so a longer type that begins with one of the router types counts as well. A
// null type is no router.
bool is_router_type(const char *type) {
  for (const char *router : kRouterTypes)
    if (starts_with(type, router)) return true;
  return false;
}

// The view, element and type combinations that get a new position.
bool needs_new_position(const char *view, const char *element, const char *type) {
  if (std::strcmp(view, kRootView) == 0 && IsANet(element)) return true;
  if (IsANet(view) && IsASubNet(element)) return true;
  if (IsASubNet(view) && IsABusName(element)) return true;
  // Components get a place in both kinds of view: from Position in a subnet, from the router
  // coordinates of ExtCoordinates in a net.
  return (IsASubNet(view) || IsANet(view)) && IsAComponent(type);
}

// Both ends use y0, which keeps the line horizontal. The result of the rewrite is dropped, so a
// failure does not stop the placement.
void redraw_bus(const _VNode &entry, const Position &generator) {
  UpdateEthernet(GetBusNameFromSubNetName(entry.viewName.c_str()), entry.viewName.c_str(),
                 generator.x0, generator.y0, generator.xEnd, generator.y0);
}

// Calls `visit(name, buffer, type)` for every readable, typed element of the view.
template <typename Visit>
void for_each_typed_element(const char *view, Visit visit) {
  EnumerationHandle handle(otkdb_enumerate_elements(view, 0));
  if (!handle) return;
  otkdb_buffer buffer;
  while (const char *name = otkdb_get_next_element(handle.get())) {
    if (!otkdb_read(name, buffer)) continue;
    const char *type = otkdb_get_element_type(buffer);
    if (type == nullptr || *type == '\0') continue;
    visit(name, buffer, type);
  }
}

// The bus keeps the ends the database holds for it, so that placing more
// icons only lengthens it and it always reaches the icons already there.
void take_stored_bus_ends(const char *view, Position &generator) {
  otkdb_buffer bus;
  if (!otkdb_read(GetBusNameFromSubNetName(view), bus)) return;
  int x0 = 0, y0 = 0, z = 0, x1 = 0, y1 = 0;
  if (!otkdb_get_view(bus, view, &x0, &y0, &z, &x1, &y1) || x1 <= x0) return;
  generator.x0 = x0;
  generator.y0 = y0;
  generator.xEnd = x1;
  generator.yEnd = y1;
}

void rebuild_subnet(const char *view, Position &generator) {
  take_stored_bus_ends(view, generator);
  Position rebuilt;
  int widest_x = 0, widest_y = 0, widest_z = 0;
  for_each_typed_element(view, [&](const char *, otkdb_buffer buffer, const char *type) {
    if (!IsAComponent(type)) return;
    int x = 0, y = 0, z = 0;
    otkdb_get_view(buffer, view, &x, &y, &z, nullptr, nullptr);
    rebuilt.advance_toggles();
    ++rebuilt.count;
    if (x > widest_x) {
      widest_x = x;
      widest_y = y;
      widest_z = z;
    }
  });
  if (widest_x == 0) return;
  generator.init_position(widest_x, widest_y, widest_z, rebuilt.aboveToggle, rebuilt.belowToggle,
                          rebuilt.stepToggle, rebuilt.count);
}

// The subnet grid has handed out a slot to every element named as a subnet,
// the links between networks as well as the subnet views (see GetNextPos):
// counting only the views would hand the links' slots out again.
void rebuild_internetwork(const char *view, ExtCoordinates &generator) {
  int subnets = 0, routers = 0;
  for_each_typed_element(view, [&](const char *name, otkdb_buffer, const char *type) {
    if (starts_with(type, kSubnetViewType) || IsASubNet(name)) ++subnets;
    else if (is_router_type(type)) ++routers;
  });
  generator.set_handed_out(subnets, routers);
}

}  // namespace

int IpxGetXY(const char *view_name, const char *element_name, const char *element_type, int *x,
             int *y, int *z, int *x1, int *y1) {
  if (view_name == nullptr || element_name == nullptr) return 1;
  otkdb_buffer stored;
  // A stored element advances no generator and leaves latestVn alone. An unsettled earlier step
  // could then be undone in its name, which KeepLatestFetch prevents.
  if (otkdb_read(element_name, stored)) {
    otkdb_get_view(stored, view_name, x, y, z, x1, y1);
    return 1;
  }
  if (!needs_new_position(view_name, element_name, element_type)) return 1;
  _VNode *entry = GetMatchingVNode(view_name);
  if (entry == nullptr) entry = CreateVNode(view_name);
  // Reached when the view is neither a net nor a subnet. x1 and y1 keep what the caller passed in.
  if (entry == nullptr) {
    *x = *y = *z = -1;
    return 1;
  }
  GetNextPos(entry, x, y, z, x1, y1, element_name);
  return 1;
}

void GetNextPos(_VNode *entry, int *x, int *y, int *z, int *x1, int *y1, const char *element_name) {
  // Cleared first, so that the early return for a bus, which advances nothing, leaves nothing to
  // undo.
  latestVn = nullptr;
  if (entry->kind == kSubnetVNode) {
    Position &generator = std::get<Position>(entry->generator);
    if (IsABusName(element_name)) {
      *x = generator.x0;
      *y = generator.y0;
      *x1 = generator.xEnd;
      *y1 = generator.yEnd;
      *z = -1;
      return;
    }
    // The copy must precede next_position, or undoing would restore the state already advanced.
    lastPosition = generator;
    generator.next_position();
    *x = generator.x;
    *y = generator.y;
    *z = generator.z;
    if (generator.display_ethernet == 1) {
      redraw_bus(*entry, generator);
      enetChanged = 1;
      generator.reset_display_ethernet();
    }
    latestVn = entry;
    return;
  }
  ExtCoordinates &generator = std::get<ExtCoordinates>(entry->generator);
  lastExtCoordinate = generator;
  if (IsASubNet(element_name)) {
    generator.next_subnet_coordinate();
    *x = generator.x;
    *y = generator.y;
  } else {
    generator.next_router_coordinate();
    *x = generator.rx;
    *y = generator.ry;
  }
  latestVn = entry;
}

int UndoLatestFetch() {
  _VNode *entry = latestVn;
  latestVn = nullptr;
  if (entry == nullptr) return 1;
  if (entry->kind == kInternetworkVNode) {
    std::get<ExtCoordinates>(entry->generator) = lastExtCoordinate;
    return 1;
  }
  Position &generator = std::get<Position>(entry->generator);
  // Restored before the redraw below, which takes the line's ends from the generator and so draws
  // the former line.
  generator = lastPosition;
  if (enetChanged == 1) {
    redraw_bus(*entry, generator);
    enetChanged = 0;
  }
  return 1;
}

void KeepLatestFetch() { latestVn = nullptr; }

void RenewPlacementsIfOthersWrote() {
  if (otkdb_last_change() == placedUpTo) return;
  latestVn = nullptr;
  enetChanged = 0;
  vnList.reset();
}

void KeepPlacements(bool everyWriteStored) {
  placedUpTo = everyWriteStored ? otkdb_last_change() : kNothingPlaced;
}

_VNode *GetMatchingVNode(const char *view_name) {
  for (_VNode *entry = vnList.get(); entry != nullptr; entry = entry->next.get())
    if (entry->viewName == view_name) return entry;
  return nullptr;
}

_VNode *CreateVNode(const char *view_name) {
  int kind = 0;
  if (IsANet(view_name))
    kind = kInternetworkVNode;
  else if (IsASubNet(view_name))
    kind = kSubnetVNode;
  std::unique_ptr<_VNode> entry = NewVNode(view_name, kind);
  if (!entry) return nullptr;
  InitVNode(entry.get());
  return AddVNode2List(vnList, std::move(entry));
}

std::unique_ptr<_VNode> NewVNode(const char *view_name, int kind) {
  // Kind 0, which CreateVNode passes for a view of neither sort, ends here. The kind must match
  // the variant's alternative, since std::get throws on a mismatch.
  if (kind != kSubnetVNode && kind != kInternetworkVNode) return nullptr;
  auto entry = std::make_unique<_VNode>();
  entry->kind = kind;
  entry->viewName = view_name;
  if (kind == kInternetworkVNode) entry->generator = ExtCoordinates();
  return entry;
}

_VNode *AddVNode2List(std::unique_ptr<_VNode> &head, std::unique_ptr<_VNode> entry) {
  // The old head needs its back link before it is moved into the new entry. Ownership runs along
  // next; prev only points.
  if (head) head->prev = entry.get();
  entry->next = std::move(head);
  head = std::move(entry);
  return head.get();
}

void InitVNode(_VNode *entry) {
  const char *view = entry->viewName.c_str();
  if (entry->kind == kSubnetVNode)
    rebuild_subnet(view, std::get<Position>(entry->generator));
  else
    rebuild_internetwork(view, std::get<ExtCoordinates>(entry->generator));
}

int UpdateEthernet(const char *bus_name, const char *view_name, int x0, int y0, int x1, int y1) {
  otkdb_buffer bus;
  if (!otkdb_read(bus_name, bus)) return 0;
  if (!otkdb_add_to_view(bus, view_name, x0, y0, 0, x1, y1)) return 0;
  otk_error = 0;
  // The commit in progress may already hold the lock; the library nests it.
  bool locked = false;
  for (int attempt = 0; attempt < kLockTries && !locked; ++attempt) {
    locked = otkdb_lock(0, 0) != 0;
    if (!locked) sleep(kLockPauseSeconds);
  }
  if (!locked) {
    std::fprintf(stderr, ipx::text::kBusLockFailed, otk_error);
    if (potkdb != nullptr) potkdb->noteLostWrite(ipx::text::kCauseDatabaseLocked);
    return 0;
  }
  const bool updated = otkdb_update(bus) != 0;
  if (!updated && potkdb != nullptr) potkdb->noteRefusal();
  const bool committed = otkdb_unlock() != 0;
  if (!committed && potkdb != nullptr) potkdb->noteLostWrite(ipx::text::kCauseChangesNotStored);
  if (!updated || !committed) {
    std::fprintf(stderr, ipx::text::kBusUpdateFailed, otk_error);
    return 0;
  }
  return 1;
}
