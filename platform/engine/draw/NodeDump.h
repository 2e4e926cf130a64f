#pragma once
// The text dump of a node tree: one line per node, children indented by two spaces, in depth
// order. Each line is Node::describe(): "ClassName tag=T z=Z pos=X,Y visible=0|1" and the
// node's extra text ("frame=NAME", "file=NAME", "text=\"...\"").
#include <string>

namespace engine {

class Node;

std::string dumpTree(const Node* root);

}  // namespace engine
