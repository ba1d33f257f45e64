#pragma once
// How deep a tree of nodes may be. The walks over a tree (enter, exit,
// cleanup, visit, the colour and opacity cascades) recurse once per level,
// so Node::addChild refuses a child that would make its tree deeper than
// kMaxNodeTreeDepth levels (a lone node is one level); the script binding
// turns that refusal into a script error.
namespace cocos2d {

class Node;

constexpr int kMaxNodeTreeDepth = 1000;

// True when adding `child` (a node without a parent, not an ancestor of
// `parent`) under `parent` would make the tree deeper than kMaxNodeTreeDepth.
// Walks the parent's ancestors and the child's tree without recursion, and
// stops as soon as the answer is known.
bool nodeTreeWouldBeTooDeep(const Node* parent, const Node* child);

} // namespace cocos2d
