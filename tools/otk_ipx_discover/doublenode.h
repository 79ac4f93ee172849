// One element to write: its old and new export node and the two buffer
// sets built for it.
#pragma once

#include "otk_elem.h"

class node;

class doublenode {
 public:
  doublenode(node *oldNode, node *newNode, const nxis2otk *table, int rowCount)
      : oldNode(oldNode), newNode(newNode), dbSide(table, rowCount), newSide(table, rowCount) {}

  // Builds, types and compares the element, and writes it when it changed:
  // 1 unchanged or written, 0 otherwise.
  int write(const precedenceRule *rules, unsigned ruleCount);

  node *oldNode;
  node *newNode;
  otkElem dbSide;
  otkElem newSide;
};
