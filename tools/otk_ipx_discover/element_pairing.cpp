/*
 * Turns loose nodes into elements to write, in three stages. The tuple functions follow the
 * identifiers between nodes of one list and gather what they find in the boxes and networks. The
 * pairing functions then match old and new nodes by identifier and read the stored copies for each
 * pair, and writeDoubleNodesFrom writes the pairs and empties their list. Tuples must be made
 * before pairing, since pairing compares the nodes as they are then. Pairs point at nodes without
 * owning them, so the node lists must stay filled until the pairs are written.
 */
#include "element_pairing.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "boxnode.h"
#include "membernodes.h"

// The list owns its nodes; erasing an entry leaves dangling any index or pair that still points at
// it.
NodeList node_list;
NodeList old_node_list;
DoubleNodeList network_doublenode_list;
DoubleNodeList subnet_doublenode_list;
DoubleNodeList bus_doublenode_list;
DoubleNodeList box_doublenode_list;

namespace {

constexpr const char *kTcpIp = "TCP/IP";
constexpr const char *kIpx = "IPX";
constexpr const char *kYes = "YES";
constexpr const char *kFileServerClass = "nvl_nwfilesvr";
constexpr const char *kLanPortClass = "nvl_lanport";

// The nodes of one list by identifier, each kind in list order, so that the
// tuple step does not scan the whole list for every relation.
struct NodeIndex {
  // The index keeps raw pointers and copied keys. It is built for one call and does not see nodes
  // added to the list, or identifiers changed, afterwards.
  explicit NodeIndex(NodeList &list) {
    for (const auto &entry : list) {
      node *each = entry.get();
      // The kinds are disjoint, so a node stops at the first kind it is.
      if (auto *box = dynamic_cast<boxnode *>(each))
        boxes.push_back(box);
      else if (auto *function = dynamic_cast<nwfunctionnode *>(each))
        functionsOf[function->nvl_contain].push_back(function);
      else if (auto *nsap = dynamic_cast<nsapnode *>(each))
        nsapsOf[nsap->nvl_contain].push_back(nsap);
      else if (auto *lsap = dynamic_cast<lsapnode *>(each))
        lsaps[lsap->oid].push_back(lsap);
      else if (auto *port = dynamic_cast<lanportnode *>(each))
        ports[port->oid].push_back(port);
      else if (auto *segment = dynamic_cast<segmentnode *>(each))
        segments[segment->oid].push_back(segment);
      else if (auto *network = dynamic_cast<networknode *>(each))
        networks[network->oid].push_back(network);
      else if (auto *world = dynamic_cast<worldnode *>(each))
        worlds[world->oid].push_back(world);
    }
  }

  template <typename Kind>
  static const std::vector<Kind *> &at(const std::unordered_map<std::string, std::vector<Kind *>> &map,
                                       const std::string &key) {
    // Shared empty result, so an unknown key yields a valid reference and the lookup inserts
    // nothing into the map.
    static const std::vector<Kind *> none;
    auto found = map.find(key);
    return found == map.end() ? none : found->second;
  }

  std::vector<boxnode *> boxes;
  // Functions and nsaps are filed under the identifier they are contained in, so a box finds its
  // own by its oid. The maps from lsaps down are keyed by the node's own oid.
  std::unordered_map<std::string, std::vector<nwfunctionnode *>> functionsOf;
  std::unordered_map<std::string, std::vector<nsapnode *>> nsapsOf;
  std::unordered_map<std::string, std::vector<lsapnode *>> lsaps;
  std::unordered_map<std::string, std::vector<lanportnode *>> ports;
  std::unordered_map<std::string, std::vector<segmentnode *>> segments;
  std::unordered_map<std::string, std::vector<networknode *>> networks;
  std::unordered_map<std::string, std::vector<worldnode *>> worlds;
};

void add_functions(boxnode &box, NodeIndex &index) {
  for (nwfunctionnode *function : NodeIndex::at(index.functionsOf, box.oid)) {
    if (function->className == kFileServerClass) {
      // The cast is unchecked: it relies on nodes of this class name being nwfilesvrnode objects.
      auto *server = static_cast<nwfilesvrnode *>(function);
      box.setAttr(kFileServerClass, kYes);
      box.setAttr("internalNetAddr", server->internalNetAddr.c_str());
      box.setAttr("sftLevel", server->sftLevel.c_str());
    }
    for (const char *name : nwFunctions)
      if (function->className == name) box.setAttr(name, kYes);
  }
}

// Finds the row with this physical address whose slot for the protocol is still free, or appends
// one. A port with one TCP/IP and one IPX address fills a single row; a second IPX address on that
// port starts a second row. A protocol that is neither of the two gets a new row each time.
netAddresses &interface_for(boxnode &box, const std::string &physical, const std::string &protocol) {
  for (netAddresses &interface : box.interfaces) {
    if (interface.physicalAddr != physical) continue;
    if (protocol == kTcpIp && interface.ipAddr.empty()) return interface;
    if (protocol == kIpx && interface.ipxAddr.empty()) return interface;
  }
  box.interfaces.push_back({});
  box.interfaces.back().physicalAddr = physical;
  return box.interfaces.back();
}

void add_network(boxnode &box, const networknode &network, const std::string &protocol, NodeIndex &index) {
  std::list<networknode> *target = protocol == kTcpIp ? &box.ipNetworks : protocol == kIpx ? &box.ipxNetworks : nullptr;
  if (target == nullptr) return;
  // Several ports can lead to the same network, so a number already held for this protocol is not
  // added again.
  for (const networknode &held : *target)
    if (held.nNumberProtocol == network.nNumberProtocol && held.nNumber == network.nNumber) return;
  // The box gets its own copy, so changing the world reference in it leaves the node in the list
  // as it was.
  target->emplace_back(network.className.c_str(), network.oid.c_str());
  networknode &copy = target->back();
  copy.nNumber = network.nNumber;
  copy.nNumberProtocol = network.nNumberProtocol;
  copy.nvl_contain = network.nvl_contain;
  // Replaces the world's identifier by its name. With no matching world the identifier stays; with
  // several, the last one decides.
  for (worldnode *world : NodeIndex::at(index.worlds, network.nvl_contain)) copy.nvl_contain = world->name;
}

// Follows the chain from box to nsap by containment, to lsap and port by binding, to segment by
// connection, and to the networks the segment contains. A missing link ends that branch quietly,
// but a port already reached keeps its interface row even when no segment is found.
void add_interfaces(boxnode &box, NodeIndex &index) {
  for (nsapnode *nsap : NodeIndex::at(index.nsapsOf, box.oid)) {
    for (lsapnode *lsap : NodeIndex::at(index.lsaps, nsap->nvl_bind)) {
      for (lanportnode *port : NodeIndex::at(index.ports, lsap->nvl_bind)) {
        if (port->className != kLanPortClass) continue;
        netAddresses &interface = interface_for(box, port->physicalAddr, nsap->networkProtocol);
        if (nsap->networkProtocol == kTcpIp) {
          interface.ipAddr = nsap->networkAddr;
          interface.frameTypeIP = lsap->frameType;
        } else if (nsap->networkProtocol == kIpx) {
          interface.ipxAddr = nsap->networkAddr;
          interface.frameTypeIPX = lsap->frameType;
        }
        for (segmentnode *segment : NodeIndex::at(index.segments, port->nvl_connect)) {
          for (const std::string &network_id : segment->nvl_contain) {
            for (networknode *network : NodeIndex::at(index.networks, network_id)) {
              // A segment may carry networks of both protocols; those that do not match the nsap's
              // are passed over.
              if (network->nNumberProtocol != nsap->networkProtocol) continue;
              add_network(box, *network, nsap->networkProtocol, index);
              // Leaves only the innermost loop: one network is taken for each identifier, and the
              // segment's other identifiers are still visited.
              break;
            }
          }
        }
      }
    }
  }
}

// Pairs the taking-part nodes of one family, old with new.
template <typename Kind>
void pair_nodes(DoubleNodeList &pairs, NodeList &newList, NodeList &oldList, const char *className,
                const nxis2otk *table, int rowCount, const std::function<bool(Kind &)> &takesPart,
                const std::function<bool(Kind &, Kind &)> &equal) {
  // Selects by node type, by exact class name and by the family's own condition, keeping list
  // order.
  auto taking = [&](NodeList &list) {
    std::vector<Kind *> nodes;
    for (const auto &entry : list) {
      auto *each = dynamic_cast<Kind *>(entry.get());
      if (each != nullptr && each->className == className && takesPart(*each)) nodes.push_back(each);
    }
    return nodes;
  };
  std::vector<Kind *> fresh = taking(newList), stale = taking(oldList);
  // An equal node always has the same identifier, so the first node with
  // the identifier decides.
  std::unordered_map<std::string, Kind *> first_old, first_new;
  // emplace does not overwrite, so the first node with a given identifier stays when there are
  // duplicates.
  for (Kind *old_node : stale) first_old.emplace(old_node->oid, old_node);
  for (Kind *new_node : fresh) first_new.emplace(new_node->oid, new_node);
  // With old nodes A and B and new nodes B and C, where B has changed, this loop gives the pairs B
  // with B and none with C; the loop below adds A with none. An unchanged B is paired without its
  // old node, just like a new one.
  for (Kind *new_node : fresh) {
    auto found = first_old.find(new_node->oid);
    Kind *old_node = found == first_old.end() || equal(*found->second, *new_node) ? nullptr : found->second;
    auto pair = std::make_unique<doublenode>(old_node, new_node, table, rowCount);
    // The old node may be null here, so read() is also called with null. The stored copies have to
    // be read before write(), which compares the new buffers with them and deletes them.
    pair->dbSide.read(old_node);
    pair->dbSide.read(new_node);
    pairs.push_back(std::move(pair));
  }
  // Old nodes whose identifier is gone from the new list come last, with no new node.
  for (Kind *old_node : stale) {
    if (first_new.count(old_node->oid) != 0) continue;
    auto pair = std::make_unique<doublenode>(old_node, nullptr, table, rowCount);
    pair->dbSide.read(old_node);
    pairs.push_back(std::move(pair));
  }
}

}  // namespace

// The whole list must be loaded first, as the index is built once for all boxes. A second run on
// the same list would append further interface rows, because filled address slots are not reused.
void makeBoxTuples(NodeList &list) {
  NodeIndex index(list);
  for (boxnode *box : index.boxes) {
    add_functions(*box, index);
    add_interfaces(*box, index);
  }
}

void makeNetworkTuples(NodeList &list) {
  NodeIndex index(list);
  for (auto &[id, networks] : index.networks) {
    for (networknode *network : networks) {
      // The identifier is saved before setAttr writes the world's name over nvl_contain. The
      // network map is keyed by oid, so this change does not disturb it.
      const std::string world_id = network->nvl_contain;
      for (worldnode *world : NodeIndex::at(index.worlds, world_id)) network->setAttr("nvl_contain", world->name.c_str());
    }
  }
}

void makeDoubleNodesFromWorld(DoubleNodeList &pairs, NodeList &newList, NodeList &oldList,
                              const char *className, const nxis2otk *table, int rowCount) {
  pair_nodes<worldnode>(pairs, newList, oldList, className, table, rowCount, [](worldnode &) { return true; },
                        [](worldnode &old_node, worldnode &new_node) { return old_node == new_node; });
}

// Lets only IPX networks take part; TCP/IP networks get no pair and so no element from here.
void makeDoubleNodesFromNetwork(DoubleNodeList &pairs, NodeList &newList, NodeList &oldList,
                                const char *className, const nxis2otk *table, int rowCount) {
  pair_nodes<networknode>(
      pairs, newList, oldList, className, table, rowCount,
      [](networknode &network) { return network.nNumberProtocol == kIpx; },
      [](networknode &old_node, networknode &new_node) { return old_node == new_node; });
}

// Boxes are compared with isEqual, where a result of 1 means equal, and not with the operator used
// for worlds and networks.
void makeDoubleNodesFromBox(DoubleNodeList &pairs, NodeList &newList, NodeList &oldList,
                            const char *className, const nxis2otk *table, int rowCount) {
  pair_nodes<boxnode>(pairs, newList, oldList, className, table, rowCount, [](boxnode &) { return true; },
                      [](boxnode &old_node, boxnode &new_node) { return old_node.isEqual(&new_node) == 1; });
}

void writeDoubleNodesFrom(DoubleNodeList &pairs, const char *, const nxis2otk *, int,
                          const precedenceRule *rules, unsigned ruleCount) {
  // The result of write() is not used, so an element that fails does not stop the ones after it.
  // Each pair already carries the table it was made with.
  for (const auto &pair : pairs) pair->write(rules, ruleCount);
  pairs.clear();
}
