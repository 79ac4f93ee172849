// Properties every layout must have, checked over a whole graph.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kw/kw.h"

// The size of one node as it was before the layout, kept to compare with afterwards.
struct KWNodeSize {
    long width;
    long height;
};

// Must be called after the last node is added and before layout, since the check below matches
// sizes to nodes by index.
inline std::vector<KWNodeSize> kwSizesOf(const KWDigraph& graph) {
    std::vector<KWNodeSize> sizes;
    for (std::size_t index = 0; index < graph.numberOfNodes(); ++index)
        sizes.push_back({graph.nodeAt(index)->width(), graph.nodeAt(index)->height()});
    return sizes;
}

// No two nodes share inner area, the frame holds every node, and every node that is not
// stretchable kept its size.
inline void kwExpectSoundLayout(KWDigraph& graph, const std::vector<KWNodeSize>& before) {
    // Guards the access to before[index]. A failure leaves this function only; the calling test
    // goes on.
    ASSERT_EQ(graph.numberOfNodes(), before.size());
    std::vector<const KWNode*> nodes;
    for (std::size_t index = 0; index < graph.numberOfNodes(); ++index) nodes.push_back(graph.nodeAt(index));
    for (std::size_t index = 0; index < nodes.size(); ++index) {
        const KWNode& node = *nodes[index];
        if (!node.pHNode()->stretchable()) {
            EXPECT_EQ(node.width(), before[index].width) << node.pNameText()->pString();
            EXPECT_EQ(node.height(), before[index].height) << node.pNameText()->pString();
        }
        EXPECT_TRUE(graph.pFrameBoundingRect()->contains(*node.pRect())) << node.pNameText()->pString();
    }
    std::vector<std::size_t> order(nodes.size());
    for (std::size_t index = 0; index < order.size(); ++index) order[index] = index;
    // Sorting by left side lets the inner loop stop at the first node that begins at or beyond the
    // right side of the current one, as all later ones begin no further left. Nodes at 0 to 10 and
    // 10 to 20 just touch and are not compared.
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return nodes[a]->left() < nodes[b]->left(); });
    int overlaps = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (std::size_t j = i + 1; j < order.size() && nodes[order[j]]->left() < nodes[order[i]]->right(); ++j) {
            if (!nodes[order[i]]->pRect()->overlaps(*nodes[order[j]]->pRect())) continue;
            // Names the first five pairs only, so a bad layout of many nodes stays readable; the
            // total is still checked at the end.
            if (++overlaps <= 5)
                ADD_FAILURE() << nodes[order[i]]->pNameText()->pString() << " overlaps "
                              << nodes[order[j]]->pNameText()->pString();
        }
    }
    EXPECT_EQ(overlaps, 0);
}
