#pragma once

// The drawing order of a scene, shared by the renderer and the input dispatcher (which serves
// listeners in its reverse). A walk of the tree lists the nodes in tree order: at each node, its
// children of negative z-order, the node itself, then its other children. The global z-order
// comes before that: the list is sorted by each node's global z-order, keeping the tree order
// among equals.

#include "engine/scene/Node.h"

#include <algorithm>
#include <vector>

namespace engine {

// Sorts `items`, listed in tree order, into drawing order; `nodeOf(item)` is the item's node.
// When every node has global z-order 0, the usual case, the list is only read: no sort, no
// allocation.
template <typename Item, typename NodeOf>
void sortByGlobalZOrder(std::vector<Item>& items, NodeOf nodeOf) {
    const auto globalZOrder = [&nodeOf](const Item& item) { return nodeOf(item)->globalZOrder(); };
    if (std::all_of(items.begin(), items.end(),
                    [&](const Item& item) { return globalZOrder(item) == 0; }))
        return;
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        return globalZOrder(a) < globalZOrder(b);
    });
}

// Appends `node` and every node under it, hidden ones included, to `out` in tree order.
inline void appendInTreeOrder(Node* node, std::vector<Node*>& out) {
    const auto& children = node->children();
    size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder() < 0; ++i)
        appendInTreeOrder(children[i].get(), out);
    out.push_back(node);
    for (; i < children.size(); ++i)
        appendInTreeOrder(children[i].get(), out);
}

// Fills `out` (cleared first, its capacity kept) with every node under `root`, itself and
// hidden nodes included, in drawing order.
inline void listInDrawingOrder(Node* root, std::vector<Node*>& out) {
    out.clear();
    if (!root)
        return;
    appendInTreeOrder(root, out);
    sortByGlobalZOrder(out, [](Node* node) { return node; });
}

} // namespace engine
