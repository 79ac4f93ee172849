// One run step: the objects of a statement or group completed from the
// object map with their containers, rebuilt as chains in their current and
// previous version, stored back, turned into nodes, paired and written.
#pragma once

#include <string_view>

#include "box_contents.h"
#include "element_pairing.h"
#include "object_map.h"
#include "oix.h"

// The upward relations that lead from an object to its containers. Held
// with their lengths: every object is compared with every row at each step.
struct upwardRelationship {
  std::string_view childClass;
  std::string_view relation;
  std::string_view parentClass;
};
extern const upwardRelationship upwardRelationshipsTable[];
extern const int cUpwardRelationships;

void retrieveFromMap(oix &object);
void accessContainers(oix &object, int relation);
bool isStoreable(const oix &object);
bool isStoreableAsOld(const oix &object);
void storeAsTriplets(const oix &object, mapTriplets &record);
void storeAsTripletsAsOld(const oix &object, mapTriplets &record);
void ifChildThenStoreAsTriplets(const oix &object, const oix &box, mapTriplets &record);
void ifChildThenStoreAsTripletsAsOld(const oix &object, const oix &box, mapTriplets &record);
// Builds the chain an object starts; a box's chain takes its objects from `contents`.
void assembleAndProcessAsElement(const oix &object, std::size_t objectCount, const BoxContents &contents);
void assembleAndProcessAsOldElement(const oix &object, std::size_t objectCount, const BoxContents &contents);
// Pairs the step's old and new nodes per family and writes each family's
// elements, views and buses before the components that refer to them.
void writeStepElements();
// Builds the record's nodes into `list`.
void createChain(const mapTriplets &record, NodeList &list);
