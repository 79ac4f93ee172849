// Placement of new icons: one generator per view that needs positions, kept
// for one job, rebuilt from the view's stored icons and bus the first time
// the job meets the view, and able to take back its last step.
#pragma once

#include <memory>
#include <string>
#include <variant>

#include "ext_coordinates.h"
#include "position.h"

enum VNodeKind { kSubnetVNode = 1, kInternetworkVNode = 3 };

// One entry of the placement cache.
struct _VNode {
  std::unique_ptr<_VNode> next;
  _VNode *prev = nullptr;
  int kind = 0;
  std::string viewName;
  std::variant<Position, ExtCoordinates> generator;
};

// Where the element goes in the view. The five values come in as the
// element's stored position there; what is not decided keeps them. Always 1.
int IpxGetXY(const char *view_name, const char *element_name, const char *element_type, int *x,
             int *y, int *z, int *x1, int *y1);

// At a job's start, once no other job can write the database: when anyone
// else wrote it since this process's last job, every generator goes, so
// that each view's is rebuilt from what the database holds.
void RenewPlacementsIfOthersWrote();
// At a job's end: the generators are kept for the next job only when every
// write of this one was stored.
void KeepPlacements(bool everyWriteStored);

// Takes back the last placement after the database refused the element.
// Always 1.
int UndoLatestFetch();
// Keeps the last placement once its element is stored, so that a later
// refusal cannot take back a step that element did not make.
void KeepLatestFetch();

// The steps of the two calls above.
void GetNextPos(_VNode *entry, int *x, int *y, int *z, int *x1, int *y1, const char *element_name);
_VNode *GetMatchingVNode(const char *view_name);
_VNode *CreateVNode(const char *view_name);
std::unique_ptr<_VNode> NewVNode(const char *view_name, int kind);
_VNode *AddVNode2List(std::unique_ptr<_VNode> &head, std::unique_ptr<_VNode> entry);
void InitVNode(_VNode *entry);
// Redraws a subnet view's bus line from (x0, y0) to (x1, y1); 1 or 0.
int UpdateEthernet(const char *bus_name, const char *view_name, int x0, int y0, int x1, int y1);
