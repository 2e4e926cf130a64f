/*
 * Walks a node tree recursively, appending each node's line to one shared string before its
 * children's lines; a null root gives an empty string.
 */
#include "engine/draw/NodeDump.h"

#include "engine/core/Node.h"

namespace engine {

namespace {

void dumpInto(const Node* node, int depth, std::string& out) {
    out.append(static_cast<size_t>(depth) * 2, ' ');
    out += node->describe();
    out += '\n';
    for (const Node* child : node->getChildren()) dumpInto(child, depth + 1, out);
}

}  // namespace

std::string dumpTree(const Node* root) {
    std::string out;
    if (root) dumpInto(root, 0, out);
    return out;
}

}  // namespace engine
