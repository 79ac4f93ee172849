// The tuple step that links the nodes of one step to each other, and the
// pairing of old and new nodes into the elements to write, per family.
#pragma once

#include <list>
#include <memory>

#include "doublenode.h"
#include "node.h"

using NodeList = std::list<std::unique_ptr<node>>;
using DoubleNodeList = std::list<std::unique_ptr<doublenode>>;

// The nodes of the step in their current and in their previous version.
extern NodeList node_list;
extern NodeList old_node_list;

extern DoubleNodeList network_doublenode_list;
extern DoubleNodeList subnet_doublenode_list;
extern DoubleNodeList bus_doublenode_list;
extern DoubleNodeList box_doublenode_list;

void makeBoxTuples(NodeList &list);
void makeNetworkTuples(NodeList &list);

void makeDoubleNodesFromWorld(DoubleNodeList &pairs, NodeList &newList, NodeList &oldList,
                              const char *className, const nxis2otk *table, int rowCount);
void makeDoubleNodesFromNetwork(DoubleNodeList &pairs, NodeList &newList, NodeList &oldList,
                                const char *className, const nxis2otk *table, int rowCount);
void makeDoubleNodesFromBox(DoubleNodeList &pairs, NodeList &newList, NodeList &oldList,
                            const char *className, const nxis2otk *table, int rowCount);

// Writes every pair of the list in order, then empties it.
void writeDoubleNodesFrom(DoubleNodeList &pairs, const char *className, const nxis2otk *table,
                          int rowCount, const precedenceRule *rules, unsigned ruleCount);
