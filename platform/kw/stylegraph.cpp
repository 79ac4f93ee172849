/*
 * Copies layout settings between graph views, keeps the circular view's list of subnets with their
 * masks, and finds where two edges cross. A subnet entry holds its network number in the octet
 * value, and lookups compare that with the network value of a given address. Rebuilding the list
 * walks the nodes of the digraph and carries over masks already known. The crossing test picks
 * exact integers or long double according to the size of the coordinates.
 */
#include "kw/kwstylegraph.h"

#include <climits>
#include <cmath>
#include <type_traits>

#include "kw/kwdigraph.h"

void KWHGraph::vCopyConstructor(const KWObject* source) {
    if (auto view = dynamic_cast<const KWHGraph*>(source)) tailor_.vCopyConstructor(&view->tailor_);
}

void KWSGraph::vCopyConstructor(const KWObject* source) {
    if (auto view = dynamic_cast<const KWSGraph*>(source)) tailor_.vCopyConstructor(&view->tailor_);
}

KWCGraph::~KWCGraph() { subnets_.deleteAllFromDList(); }

void KWCGraph::vCopyConstructor(const KWObject* source) {
    if (auto view = dynamic_cast<const KWCGraph*>(source)) tailor_.vCopyConstructor(&view->tailor_);
}

void KWCGraph::copySubnetMaskDList(const KWCGraph& source) {
    // The list is emptied before copying, so copying from itself would lose the entries.
    if (&source == this) return;
    subnets_.deleteAllFromDList();
    for (KWObject* object : source.subnets_) {
        auto entry = static_cast<const KWIPAddress*>(object);
        // The source entry makes the new object, and an entry that yields none is skipped. The
        // copies belong to this list, which deletes them in the destructor.
        KWIPAddress* copy = entry->newIPAddress();
        if (!copy) continue;
        copy->vCopyConstructor(entry);
        subnets_.append(copy);
    }
}

const KWIPAddress* KWCGraph::findSubnetEntry(const KWIPAddress& address) const {
    std::uint32_t network = address.networkValue();
    for (KWObject* object : subnets_) {
        auto entry = static_cast<const KWIPAddress*>(object);
        if (entry->pIPOctet()->value() == network) return entry;
    }
    return nullptr;
}

// Takes ownership of entry. When its network is already listed, the mask moves into the listed
// entry and the new one is deleted, so the caller must not use the pointer afterwards.
void KWCGraph::addSubnetEntry(KWIPAddress* entry) {
    if (!entry) return;
    auto known = const_cast<KWIPAddress*>(findSubnetEntry(*entry));
    if (!known) {
        subnets_.append(entry);
        return;
    }
    *known->pSubnetMask() = *entry->pSubnetMask();
    delete entry;
}

// Lists one entry for each distinct network among the nodes' valid addresses. Returns
// KW_NOTHING_DONE when there is none, and the old list is gone in that case too.
int KWCGraph::computeSubnetMaskDList() {
    KWDList fresh;
    const KWDigraph& graph = *pDigraph();
    for (std::size_t index = 0; index < graph.numberOfNodes(); ++index) {
        const KWIPAddress& address = *graph.nodeAt(index)->pCNode()->pIPAddress();
        if (!address.isValid()) continue;
        std::uint32_t network = address.networkValue();
        bool listed = false;
        for (KWObject* object : fresh) listed = listed || static_cast<KWIPAddress*>(object)->pIPOctet()->value() == network;
        if (listed) continue;
        auto entry = new KWIPAddress;
        entry->pIPOctet()->value(network);
        entry->setIPAddressFromString(entry->ipAddressText().c_str());
        // A mask set earlier for this network survives the rebuild; a network not seen before gets
        // the default mask.
        const KWIPAddress* known = findSubnetEntry(address);
        if (known) {
            *entry->pSubnetMask() = *known->pSubnetMask();
        } else {
            entry->setDefaultSubnetMask();
        }
        fresh.append(entry);
    }
    // The old entries can go only now, since the loop above looks up their masks.
    subnets_.deleteAllFromDList();
    subnets_.copyDList(fresh);
    return subnets_.isEmpty() ? KW_NOTHING_DONE : KW_OK;
}

namespace {

using Wide = __int128;

struct Point {
    long x;
    long y;
};

bool fitsIn32Bits(long value) { return value >= INT_MIN && value <= INT_MAX; }

template <class Number>
Number cross(Number ax, Number ay, Number bx, Number by) {
    return ax * by - ay * bx;
}

template <class Number>
int sign(Number value) {
    return (value > 0) - (value < 0);
}

// Integer division truncates towards zero, so a negative inexact quotient is lowered by one: -7 /
// 2 gives -3 with remainder -1, and the result is -4. This matches std::floor in the
// floating-point branch.
Wide floorDivide(Wide numerator, Wide denominator) {
    Wide quotient = numerator / denominator;
    if ((numerator % denominator != 0) && ((numerator < 0) != (denominator < 0))) --quotient;
    return quotient;
}

// Segment intersection in a number type wide enough for the coordinates at hand.
template <class Number>
int crossing(const Point& p1, const Point& p2, const Point& q1, const Point& q2, Number& outX, Number& outY) {
    Number d1x = Number(p2.x) - p1.x, d1y = Number(p2.y) - p1.y;
    Number d2x = Number(q2.x) - q1.x, d2y = Number(q2.y) - q1.y;
    // The four signs tell on which side of one segment's line the ends of the other lie.
    int o1 = sign(cross<Number>(d1x, d1y, Number(q1.x) - p1.x, Number(q1.y) - p1.y));
    int o2 = sign(cross<Number>(d1x, d1y, Number(q2.x) - p1.x, Number(q2.y) - p1.y));
    int o3 = sign(cross<Number>(d2x, d2y, Number(p1.x) - q1.x, Number(p1.y) - q1.y));
    int o4 = sign(cross<Number>(d2x, d2y, Number(p2.x) - q1.x, Number(p2.y) - q1.y));
    // Two ends strictly on the same side rule out a crossing. A zero sign passes, so segments that
    // touch at an end count as crossing.
    if (o1 * o2 > 0 || o3 * o4 > 0) return 0;
    Number denominator = cross<Number>(d1x, d1y, d2x, d2y);
    // Parallel segments are reported as not crossing, even when they lie on one line and overlap.
    if (denominator == 0) return 0;
    // along / denominator is the fraction of the first segment at which they meet. For (0,0)-(4,4)
    // and (0,4)-(4,0) it is -16 / -32, and x is (0 + 4 * -16) / -32 = 2.
    Number along = cross<Number>(Number(q1.x) - p1.x, Number(q1.y) - p1.y, d2x, d2y);
    Number numeratorX = Number(p1.x) * denominator + d1x * along;
    Number numeratorY = Number(p1.y) * denominator + d1y * along;
    if constexpr (std::is_same_v<Number, Wide>) {
        outX = floorDivide(numeratorX, denominator);
        outY = floorDivide(numeratorY, denominator);
    } else {
        outX = std::floor(numeratorX / denominator);
        outY = std::floor(numeratorY / denominator);
    }
    return 1;
}

}  // namespace

// Returns 0 and leaves x and y alone when there is no crossing or an edge or end node is null.
// Coordinates round down.
int KWCGraph::checkIfEdgesCross(const KWEdge* first, const KWEdge* second, long& x, long& y) const {
    if (!first || !second || !first->pFirstNode() || !first->pSecondNode() || !second->pFirstNode() ||
        !second->pSecondNode())
        return 0;
    Point p1{first->pFirstNode()->x(), first->pFirstNode()->y()};
    Point p2{first->pSecondNode()->x(), first->pSecondNode()->y()};
    Point q1{second->pFirstNode()->x(), second->pFirstNode()->y()};
    Point q2{second->pSecondNode()->x(), second->pSecondNode()->y()};
    // With 32-bit coordinates the differences stay within 2^32 and the largest products near 2^97,
    // so 128 bits hold them exactly.
    bool exact = true;
    for (const Point& point : {p1, p2, q1, q2}) exact = exact && fitsIn32Bits(point.x) && fitsIn32Bits(point.y);
    if (exact) {
        Wide crossX = 0, crossY = 0;
        if (!crossing<Wide>(p1, p2, q1, q2, crossX, crossY)) return 0;
        x = static_cast<long>(crossX);
        y = static_cast<long>(crossY);
        return 1;
    }
    // Beyond 32 bits the products could overflow even 128 bits: long double is close enough there.
    long double crossX = 0, crossY = 0;
    if (!crossing<long double>(p1, p2, q1, q2, crossX, crossY)) return 0;
    x = static_cast<long>(crossX);
    y = static_cast<long>(crossY);
    return 1;
}
