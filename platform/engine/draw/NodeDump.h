#pragma once
// The text dump of a node tree: one line per node, children indented by two spaces, in depth
// order. Each line is Node::describe(): "ClassName tag=T z=Z pos=X,Y visible=0|1", then where they
// differ from the defaults "scale=SX,SY", "rot=DEGREES", "opacity=0-255" and "color=R,G,B", then
// the node's extra text ("frame=NAME", "file=NAME", "text=\"...\"").
#include <string>

namespace engine {

class Node;

std::string dumpTree(const Node* root);

}  // namespace engine
