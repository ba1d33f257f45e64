#pragma once
// cc.GLNode: a scene node whose drawing is done by script. Each frame the
// node queues one custom render command at its global Z order; when the
// renderer runs it, the node's transform becomes the model-view matrix and
// the script's `draw` issues `gl` calls.
#include "js_engine.h"
#include "2d/CCNode.h"
#include "renderer/CCRenderer.h"

namespace cocos2d {

class GLNode : public Node {
public:
    ~GLNode() override;
    // Queues this frame's custom command at the node's global Z order.
    void draw(Renderer* renderer, const Mat4& transform, unsigned int flags) override;
    // Runs the script's draw with the transform loaded as the model-view
    // matrix (the flags are passed along, unused).
    void callScriptDraw(const Mat4& transform, unsigned int flags);

protected:
    CustomCommand _customCommand;
};

} // namespace cocos2d

void js_cocos2dx_GLNode_register(JSContext* cx, JS::HandleObject cc);
