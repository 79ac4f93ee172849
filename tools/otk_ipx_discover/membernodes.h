// The nodes whose fields only the tuple step reads: segments, ports, access
// points and the NetWare functions of a machine.
#pragma once

#include <list>

#include "node.h"

class segmentnode : public node {
 public:
  segmentnode(const char *className, const char *oid) : node(className, oid) {}
  void setAttr(const char *name, const char *value) override;

  // The networks that contain the segment, in the order they were set.
  std::list<std::string> nvl_contain;
};

// Both LAN and WAN ports; the node keeps the class it was made with.
class lanportnode : public node {
 public:
  lanportnode(const char *className, const char *oid) : node(className, oid) {}
  void setAttr(const char *name, const char *value) override;

  std::string physicalAddr;
  std::string nvl_connect;
};

class lsapnode : public node {
 public:
  lsapnode(const char *className, const char *oid) : node(className, oid) {}
  void setAttr(const char *name, const char *value) override;

  std::string frameType;
  std::string nvl_bind;
};

class nsapnode : public node {
 public:
  nsapnode(const char *className, const char *oid) : node(className, oid) {}
  void setAttr(const char *name, const char *value) override;

  std::string networkAddr;
  std::string networkProtocol;
  std::string nvl_bind;
  std::string nvl_contain;
};

class nwfunctionnode : public node {
 public:
  nwfunctionnode(const char *className, const char *oid) : node(className, oid) {}
  void setAttr(const char *name, const char *value) override;

  std::string name;
  std::string nvl_contain;
};

class nwfilesvrnode : public nwfunctionnode {
 public:
  nwfilesvrnode(const char *className, const char *oid) : nwfunctionnode(className, oid) {}
  void setAttr(const char *name, const char *value) override;

  std::string internalNetAddr;
  std::string sftLevel;
};

// The NetWare function classes that nwfunctionnode stands for (file
// servers have their own class).
inline constexpr int cnwFuncions = 21;
extern const char nwFunctions[cnwFuncions][40];
