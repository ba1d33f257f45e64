#pragma once
// How deep a tree of nodes may be. The walks over a tree (enter, exit,
// cleanup, visit, the colour and opacity cascades) recurse once per level,
// so Node::addChild refuses a child that would make its tree deeper than
// kMaxNodeTreeDepth levels (a lone node is one level); the script binding
// turns that refusal into a script error.
//
// A clipping node's stencil is drawn as one level below it, like a child:
// the levels count through stencils too, and a stencil may not lead back to
// the clipping node that draws it (by its children or their own stencils),
// whether set so by setStencil or made so by a later addChild.
#include <vector>

namespace cocos2d {

class Node;

constexpr int kMaxNodeTreeDepth = 1000;

// True when adding `child` (a node without a parent, not an ancestor of
// `parent`) under `parent` would make the tree deeper than kMaxNodeTreeDepth.
// Walks the parent's ancestors (and the clipping nodes whose stencil leads
// to it) and the child's tree (children and stencils) without recursion,
// and stops as soon as the answer is known.
bool nodeTreeWouldBeTooDeep(const Node* parent, const Node* child);

// True when drawing `root` would draw `target`: the same node, or one of its
// children or stencils at any depth.
bool nodeWalkReaches(const Node* root, const Node* target);

// Why `clip` (a clipping node) may not take `stencil` as its stencil.
enum class StencilRefusal { None, Cycle, TooDeep };
StencilRefusal stencilRefusal(const Node* clip, const Node* stencil);

// The stencil of `node` when it is a clipping node with one, else null.
Node* stencilOf(const Node* node);
// True while some clipping node has a stencil (the walks above need look
// through stencils only then).
bool anyStencilInUse();
// Appends the clipping nodes that draw `node` as their stencil.
void clippingNodesDrawing(const Node* node, std::vector<const Node*>& out);

} // namespace cocos2d
