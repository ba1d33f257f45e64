// Generated natives of the drawing and special nodes (cc.AtlasNode,
// cc.Camera, cc.ClippingNode, cc.DrawNode) and of the shaders (cc.GLProgram,
// cc.ShaderCache, cc.GLProgramState). Vertex lists, point arrays, boxes and
// texture atlases have no script class: their parameters take only objects
// paired with such an engine object, which scripts never have.
#include "jsb_cocos2dx_auto.h"
#include "jsb_toolkit.h"

#include "jsb_core_engine_types.h"

#include "2d/CCNodeTreeDepth.h"

using namespace cocos2d;
using jsb::Chain;
using jsb::Defaults;
using jsb::Form;
using jsb::Method;
using jsb::sel;
using jsb::sel_static;
using jsb::Static;
using jsb::StaticChain;

namespace {
// Supplies the omitted up vector of cc.Camera.lookAt: a call with only the target point gets
// Vec3::UNIT_Y as its up direction. The ApplyFlags row below works the same way for the trailing
// flag of cc.GLProgramState.applyAttributes, which becomes true when omitted.
LV_DEFAULTS(UpIsUnitY, Vec3::UNIT_Y)
LV_DEFAULTS(ApplyFlags, true)

// The first form of setStencil: a stencil the engine would refuse (one that
// draws the clipping node again, or makes the tree deeper than the engine's
// walks go) is a script error; any other call goes on to the real form.
struct RefuseStencil {
    // This is the first link of the setStencil chain, where C is the bound class, ClippingNode.
    // Returning Fail hands the call to the next link, the engine's own setStencil form. Returning
    // Abort ends the call with the script error already reported, so the engine method is never
    // reached. Only a stencil that stencilRefusal flags is stopped here.
    template <class C>
    static jsb::Conv attempt(jsb::Call& c, C* self, unsigned argc) {
        // With no argument, or with a non-object first argument (null included), this check has
        // nothing to judge. The real form then converts the argument, or rejects it, by its own
        // rules.
        if (argc == 0 || !c.args[0].isObject()) return jsb::Conv::Fail;
        // The pointer starts null, so a lookup that leaves it untouched is caught by the null test
        // on the next line.
        Node* stencil = nullptr;
        // An object that is not paired with a Node, or one whose native is null, also falls
        // through. If the real form then fails too, RefuseAsOneForm reports it, so this link never
        // reports an error for an ordinary bad argument.
        if (c.native<Node>(c.args[0], &stencil) != jsb::Native::Ok || !stencil) return jsb::Conv::Fail;
        // The verdict compares the clipping node itself with the proposed stencil. Each refusing
        // case reports an error and aborts before the engine sees the stencil, so the node tree is
        // left unchanged.
        switch (stencilRefusal(self, stencil)) {
        // A stencil that would draw this clipping node again, for example one of its own
        // ancestors.
        case StencilRefusal::Cycle:
            // The error is reported before Abort is returned, so the script sees an exception
            // carrying this text instead of a silent failure.
            JS_ReportErrorUTF8(c.cx, "setStencil: the clipping node would be drawn inside its own stencil");
            // Abort, not Fail, so the chain does not go on to the real form, which would accept
            // the stencil.
            return jsb::Conv::Abort;
        // The tree's depth would pass the engine's limit once the stencil is attached.
        case StencilRefusal::TooDeep:
            // The limit is printed through %d, so the message names the number of levels the
            // engine allows.
            JS_ReportErrorUTF8(c.cx, "setStencil: the tree would be deeper than %d levels", kMaxNodeTreeDepth);
            return jsb::Conv::Abort;
        // No refusal: the stencil is acceptable, and the switch exits so the check can hand over.
        case StencilRefusal::None:
            break;
        }
        // Fail here is not an error. It is how an acceptable stencil, or any argument this check
        // does not judge, reaches Form<&ClippingNode::setStencil>. That form converts the argument
        // again and calls the engine.
        return jsb::Conv::Fail;
    }
};
// What the one form did not take is refused as that form refuses it.
struct RefuseAsOneForm {
    // This is the last link of the setStencil chain, reached only when neither the refusal check
    // nor the real form took the call. The self pointer goes unnamed because nothing about the
    // node is needed to word the error.
    template <class C>
    static jsb::Conv attempt(jsb::Call& c, C*, unsigned argc) {
        // The error depends on the count. For example, setStencil() or setStencil(a, b) is
        // reported as the wrong number of arguments (0 or 2 given, 1 expected). setStencil(5),
        // with one argument that the form could not convert, is reported as a processing error.
        if (argc != 1)
            jsb::wrong_count(c.cx, c.site, argc, 1);
        else
            jsb::error_processing(c.cx, c.site);
        // Every path through this link ends the call with an error pending, so the chain never
        // falls off its end without telling the script.
        return jsb::Conv::Abort;
    }
};
}

// --- cc.AtlasNode

LV_NATIVE(js_cocos2dx_AtlasNode_updateAtlasValues, Method<&AtlasNode::updateAtlasValues>)
LV_NATIVE(js_cocos2dx_AtlasNode_initWithTileFile, Method<&AtlasNode::initWithTileFile>)
LV_NATIVE(js_cocos2dx_AtlasNode_getTexture, Method<&AtlasNode::getTexture>)
LV_NATIVE(js_cocos2dx_AtlasNode_setTextureAtlas, Method<&AtlasNode::setTextureAtlas>)
LV_NATIVE(js_cocos2dx_AtlasNode_setBlendFunc, Method<&AtlasNode::setBlendFunc>)
LV_NATIVE(js_cocos2dx_AtlasNode_getTextureAtlas, Method<&AtlasNode::getTextureAtlas>)
LV_NATIVE(js_cocos2dx_AtlasNode_getBlendFunc, Method<&AtlasNode::getBlendFunc>)
LV_NATIVE(js_cocos2dx_AtlasNode_getQuadsToDraw, Method<&AtlasNode::getQuadsToDraw>)
LV_NATIVE(js_cocos2dx_AtlasNode_setTexture, Method<&AtlasNode::setTexture>)
LV_NATIVE(js_cocos2dx_AtlasNode_initWithTexture, Method<&AtlasNode::initWithTexture>)
LV_NATIVE(js_cocos2dx_AtlasNode_setQuadsToDraw, Method<&AtlasNode::setQuadsToDraw>)
LV_NATIVE(js_cocos2dx_AtlasNode_create, Static<&AtlasNode::create>)

// --- cc.Camera

LV_NATIVE(js_cocos2dx_Camera_setScene, Method<&Camera::setScene>)
LV_NATIVE(js_cocos2dx_Camera_getProjectionMatrix, Method<&Camera::getProjectionMatrix>)
LV_NATIVE(js_cocos2dx_Camera_getViewProjectionMatrix, Method<&Camera::getViewProjectionMatrix>)
LV_NATIVE(js_cocos2dx_Camera_getViewMatrix, Method<&Camera::getViewMatrix>)
LV_NATIVE(js_cocos2dx_Camera_getCameraFlag, Method<&Camera::getCameraFlag>)
LV_NATIVE(js_cocos2dx_Camera_getType, Method<&Camera::getType>)
LV_NATIVE(js_cocos2dx_Camera_getDepthInView, Method<&Camera::getDepthInView>)
LV_NATIVE(js_cocos2dx_Camera_lookAt, Defaults<&Camera::lookAt, UpIsUnitY>)
LV_NATIVE(js_cocos2dx_Camera_isVisibleInFrustum, Method<&Camera::isVisibleInFrustum>)
LV_NATIVE(js_cocos2dx_Camera_setCameraFlag, Method<&Camera::setCameraFlag>)
LV_NATIVE(js_cocos2dx_Camera_initOrthographic, Method<&Camera::initOrthographic>)
LV_NATIVE(js_cocos2dx_Camera_initPerspective, Method<&Camera::initPerspective>)
LV_NATIVE(js_cocos2dx_Camera_initDefault, Method<&Camera::initDefault>)
LV_NATIVE(js_cocos2dx_Camera_setAdditionalProjection, Method<&Camera::setAdditionalProjection>)
LV_NATIVE(js_cocos2dx_Camera_create, Static<&Camera::create>)
LV_NATIVE(js_cocos2dx_Camera_createPerspective, Static<&Camera::createPerspective>)
LV_NATIVE(js_cocos2dx_Camera_createOrthographic, Static<&Camera::createOrthographic>)
LV_NATIVE(js_cocos2dx_Camera_getDefaultCamera, Static<&Camera::getDefaultCamera>)
LV_NATIVE(js_cocos2dx_Camera_getVisitingCamera, Static<&Camera::getVisitingCamera>)

// --- cc.ClippingNode

LV_NATIVE(js_cocos2dx_ClippingNode_hasContent, Method<&ClippingNode::hasContent>)
LV_NATIVE(js_cocos2dx_ClippingNode_setInverted, Method<&ClippingNode::setInverted>)
LV_NATIVE(js_cocos2dx_ClippingNode_setStencil, Chain<ClippingNode, RefuseStencil, Form<&ClippingNode::setStencil>, RefuseAsOneForm>)
LV_NATIVE(js_cocos2dx_ClippingNode_getAlphaThreshold, Method<&ClippingNode::getAlphaThreshold>)
LV_NATIVE(js_cocos2dx_ClippingNode_init,
          Chain<ClippingNode, Form<sel<bool()>(&ClippingNode::init)>, Form<sel<bool(Node*)>(&ClippingNode::init)>>)
LV_NATIVE(js_cocos2dx_ClippingNode_getStencil, Method<&ClippingNode::getStencil>)
LV_NATIVE(js_cocos2dx_ClippingNode_setAlphaThreshold, Method<&ClippingNode::setAlphaThreshold>)
LV_NATIVE(js_cocos2dx_ClippingNode_isInverted, Method<&ClippingNode::isInverted>)
LV_NATIVE(js_cocos2dx_ClippingNode_create,
          StaticChain<Form<sel_static<ClippingNode*()>(&ClippingNode::create)>,
                      Form<sel_static<ClippingNode*(Node*)>(&ClippingNode::create)>>)

// --- cc.DrawNode

LV_NATIVE(js_cocos2dx_DrawNode_drawLine, Method<&DrawNode::drawLine>)
LV_NATIVE(js_cocos2dx_DrawNode_drawPoints,
          Chain<DrawNode, Form<sel<void(const Vec2*, unsigned int, const Color4F&)>(&DrawNode::drawPoints)>,
                Form<sel<void(const Vec2*, unsigned int, float, const Color4F&)>(&DrawNode::drawPoints)>>)
LV_NATIVE(js_cocos2dx_DrawNode_drawRect,
          Chain<DrawNode, Form<sel<void(const Vec2&, const Vec2&, const Color4F&)>(&DrawNode::drawRect)>,
                Form<sel<void(const Vec2&, const Vec2&, const Vec2&, const Vec2&, const Color4F&)>(
                    &DrawNode::drawRect)>>)
LV_NATIVE(js_cocos2dx_DrawNode_drawSolidCircle,
          Chain<DrawNode,
                Form<sel<void(const Vec2&, float, float, unsigned int, const Color4F&)>(&DrawNode::drawSolidCircle)>,
                Form<sel<void(const Vec2&, float, float, unsigned int, float, float, const Color4F&)>(
                    &DrawNode::drawSolidCircle)>>)
LV_NATIVE(js_cocos2dx_DrawNode_onDrawGLPoint, Method<&DrawNode::onDrawGLPoint>)
LV_NATIVE(js_cocos2dx_DrawNode_init, Method<&DrawNode::init>)
LV_NATIVE(js_cocos2dx_DrawNode_drawDot, Method<&DrawNode::drawDot>)
LV_NATIVE(js_cocos2dx_DrawNode_drawCatmullRom, Method<&DrawNode::drawCatmullRom>)
LV_NATIVE(js_cocos2dx_DrawNode_drawSegment, Method<&DrawNode::drawSegment>)
LV_NATIVE(js_cocos2dx_DrawNode_getBlendFunc, Method<&DrawNode::getBlendFunc>)
LV_NATIVE(js_cocos2dx_DrawNode_onDraw, Method<&DrawNode::onDraw>)
LV_NATIVE(js_cocos2dx_DrawNode_drawCircle,
          Chain<DrawNode,
                Form<sel<void(const Vec2&, float, float, unsigned int, bool, const Color4F&)>(&DrawNode::drawCircle)>,
                Form<sel<void(const Vec2&, float, float, unsigned int, bool, float, float, const Color4F&)>(
                    &DrawNode::drawCircle)>>)
LV_NATIVE(js_cocos2dx_DrawNode_drawQuadBezier, Method<&DrawNode::drawQuadBezier>)
LV_NATIVE(js_cocos2dx_DrawNode_onDrawGLLine, Method<&DrawNode::onDrawGLLine>)
LV_NATIVE(js_cocos2dx_DrawNode_drawSolidPoly, Method<&DrawNode::drawSolidPoly>)
LV_NATIVE(js_cocos2dx_DrawNode_drawTriangle, Method<&DrawNode::drawTriangle>)
LV_NATIVE(js_cocos2dx_DrawNode_setBlendFunc, Method<&DrawNode::setBlendFunc>)
LV_NATIVE(js_cocos2dx_DrawNode_clear, Method<&DrawNode::clear>)
LV_NATIVE(js_cocos2dx_DrawNode_drawCardinalSpline, Method<&DrawNode::drawCardinalSpline>)
LV_NATIVE(js_cocos2dx_DrawNode_drawSolidRect, Method<&DrawNode::drawSolidRect>)
LV_NATIVE(js_cocos2dx_DrawNode_drawPoly, Method<&DrawNode::drawPoly>)
LV_NATIVE(js_cocos2dx_DrawNode_drawPoint, Method<&DrawNode::drawPoint>)
LV_NATIVE(js_cocos2dx_DrawNode_drawCubicBezier, Method<&DrawNode::drawCubicBezier>)
LV_NATIVE(js_cocos2dx_DrawNode_create, Static<&DrawNode::create>)

// --- cc.GLProgram

LV_NATIVE(js_cocos2dx_GLProgram_getFragmentShaderLog, Method<&GLProgram::getFragmentShaderLog>)
LV_NATIVE(js_cocos2dx_GLProgram_bindAttribLocation, Method<&GLProgram::bindAttribLocation>)
LV_NATIVE(js_cocos2dx_GLProgram_getUniformLocationForName, Method<&GLProgram::getUniformLocationForName>)
LV_NATIVE(js_cocos2dx_GLProgram_use, Method<&GLProgram::use>)
LV_NATIVE(js_cocos2dx_GLProgram_getVertexShaderLog, Method<&GLProgram::getVertexShaderLog>)
LV_NATIVE(js_cocos2dx_GLProgram_getUniform, Method<&GLProgram::getUniform>)
LV_NATIVE(js_cocos2dx_GLProgram_initWithByteArrays, Method<&GLProgram::initWithByteArrays>)
LV_NATIVE(js_cocos2dx_GLProgram_setUniformLocationWith1f, Method<&GLProgram::setUniformLocationWith1f>)
LV_NATIVE(js_cocos2dx_GLProgram_initWithFilenames, Method<&GLProgram::initWithFilenames>)
LV_NATIVE(js_cocos2dx_GLProgram_setUniformLocationWith3f, Method<&GLProgram::setUniformLocationWith3f>)
LV_NATIVE(js_cocos2dx_GLProgram_setUniformsForBuiltins,
          Chain<GLProgram, Form<sel<void()>(&GLProgram::setUniformsForBuiltins)>,
                Form<sel<void(const Mat4&)>(&GLProgram::setUniformsForBuiltins)>>)
LV_NATIVE(js_cocos2dx_GLProgram_setUniformLocationWith3i, Method<&GLProgram::setUniformLocationWith3i>)
LV_NATIVE(js_cocos2dx_GLProgram_setUniformLocationWith4f, Method<&GLProgram::setUniformLocationWith4f>)
LV_NATIVE(js_cocos2dx_GLProgram_updateUniforms, Method<&GLProgram::updateUniforms>)
LV_NATIVE(js_cocos2dx_GLProgram_getUniformLocation, Method<&GLProgram::getUniformLocation>)
LV_NATIVE(js_cocos2dx_GLProgram_link, Method<&GLProgram::link>)
LV_NATIVE(js_cocos2dx_GLProgram_reset, Method<&GLProgram::reset>)
LV_NATIVE(js_cocos2dx_GLProgram_getAttribLocation, Method<&GLProgram::getAttribLocation>)
LV_NATIVE(js_cocos2dx_GLProgram_getVertexAttrib, Method<&GLProgram::getVertexAttrib>)
LV_NATIVE(js_cocos2dx_GLProgram_setUniformLocationWith2f, Method<&GLProgram::setUniformLocationWith2f>)
LV_NATIVE(js_cocos2dx_GLProgram_setUniformLocationWith4i, Method<&GLProgram::setUniformLocationWith4i>)
LV_NATIVE(js_cocos2dx_GLProgram_setUniformLocationWith1i, Method<&GLProgram::setUniformLocationWith1i>)
LV_NATIVE(js_cocos2dx_GLProgram_setUniformLocationWith2i, Method<&GLProgram::setUniformLocationWith2i>)
LV_NATIVE(js_cocos2dx_GLProgram_createWithByteArrays, Static<&GLProgram::createWithByteArrays>)
LV_NATIVE(js_cocos2dx_GLProgram_createWithFilenames, Static<&GLProgram::createWithFilenames>)

// --- cc.ShaderCache

LV_NATIVE(js_cocos2dx_GLProgramCache_reloadDefaultGLPrograms, Method<&GLProgramCache::reloadDefaultGLPrograms>)
LV_NATIVE(js_cocos2dx_GLProgramCache_addGLProgram, Method<&GLProgramCache::addGLProgram>)
LV_NATIVE(js_cocos2dx_GLProgramCache_getGLProgram, Method<&GLProgramCache::getGLProgram>)
LV_NATIVE(js_cocos2dx_GLProgramCache_loadDefaultGLPrograms, Method<&GLProgramCache::loadDefaultGLPrograms>)
LV_NATIVE(js_cocos2dx_GLProgramCache_destroyInstance, Static<&GLProgramCache::destroyInstance>)
LV_NATIVE(js_cocos2dx_GLProgramCache_getInstance, Static<&GLProgramCache::getInstance>)

// --- cc.GLProgramState: a number (or numeric text) first is a location,
// other text a name.

LV_NATIVE(js_cocos2dx_GLProgramState_setUniformTexture,
          Chain<GLProgramState,
                Form<sel<void(const std::string&, GLuint)>(&GLProgramState::setUniformTexture)>,
                Form<sel<void(const std::string&, Texture2D*)>(&GLProgramState::setUniformTexture)>,
                Form<sel<void(GLint, Texture2D*)>(&GLProgramState::setUniformTexture)>,
                Form<sel<void(GLint, GLuint)>(&GLProgramState::setUniformTexture)>>)
LV_NATIVE(js_cocos2dx_GLProgramState_setUniformMat4,
          Chain<GLProgramState, Form<sel<void(GLint, const Mat4&)>(&GLProgramState::setUniformMat4)>,
                Form<sel<void(const std::string&, const Mat4&)>(&GLProgramState::setUniformMat4)>>)
LV_NATIVE(js_cocos2dx_GLProgramState_applyUniforms, Method<&GLProgramState::applyUniforms>)
// script: (location: integer, callback: function (program: cc.GLProgram, uniform: null)) → undefined | (uniformName: string, callback: function (program: cc.GLProgram, uniform: null)) → undefined
LV_NATIVE(js_cocos2dx_GLProgramState_setUniformCallback,
          Chain<GLProgramState,
                Form<sel<void(GLint, const std::function<void(GLProgram*, Uniform*)>&)>(
                    &GLProgramState::setUniformCallback)>,
                Form<sel<void(const std::string&, const std::function<void(GLProgram*, Uniform*)>&)>(
                    &GLProgramState::setUniformCallback)>>)
LV_NATIVE(js_cocos2dx_GLProgramState_applyGLProgram, Method<&GLProgramState::applyGLProgram>)
LV_NATIVE(js_cocos2dx_GLProgramState_getUniformCount, Method<&GLProgramState::getUniformCount>)
LV_NATIVE(js_cocos2dx_GLProgramState_applyAttributes, Defaults<&GLProgramState::applyAttributes, ApplyFlags>)
LV_NATIVE(js_cocos2dx_GLProgramState_setUniformFloat,
          Chain<GLProgramState, Form<sel<void(GLint, float)>(&GLProgramState::setUniformFloat)>,
                Form<sel<void(const std::string&, float)>(&GLProgramState::setUniformFloat)>>)
LV_NATIVE(js_cocos2dx_GLProgramState_setUniformVec3,
          Chain<GLProgramState, Form<sel<void(GLint, const Vec3&)>(&GLProgramState::setUniformVec3)>,
                Form<sel<void(const std::string&, const Vec3&)>(&GLProgramState::setUniformVec3)>>)
LV_NATIVE(js_cocos2dx_GLProgramState_setUniformInt,
          Chain<GLProgramState, Form<sel<void(GLint, int)>(&GLProgramState::setUniformInt)>,
                Form<sel<void(const std::string&, int)>(&GLProgramState::setUniformInt)>>)
LV_NATIVE(js_cocos2dx_GLProgramState_getVertexAttribCount, Method<&GLProgramState::getVertexAttribCount>)
LV_NATIVE(js_cocos2dx_GLProgramState_setGLProgram, Method<&GLProgramState::setGLProgram>)
LV_NATIVE(js_cocos2dx_GLProgramState_setUniformVec2,
          Chain<GLProgramState, Form<sel<void(GLint, const Vec2&)>(&GLProgramState::setUniformVec2)>,
                Form<sel<void(const std::string&, const Vec2&)>(&GLProgramState::setUniformVec2)>>)
LV_NATIVE(js_cocos2dx_GLProgramState_getVertexAttribsFlags, Method<&GLProgramState::getVertexAttribsFlags>)
LV_NATIVE(js_cocos2dx_GLProgramState_setVertexAttribCallback, Method<&GLProgramState::setVertexAttribCallback>)
LV_NATIVE(js_cocos2dx_GLProgramState_apply, Method<&GLProgramState::apply>)
LV_NATIVE(js_cocos2dx_GLProgramState_setVertexAttribPointer, Method<&GLProgramState::setVertexAttribPointer>)
LV_NATIVE(js_cocos2dx_GLProgramState_getGLProgram, Method<&GLProgramState::getGLProgram>)
LV_NATIVE(js_cocos2dx_GLProgramState_create, Static<&GLProgramState::create>)
LV_NATIVE(js_cocos2dx_GLProgramState_getOrCreateWithGLProgramName,
          Static<&GLProgramState::getOrCreateWithGLProgramName>)
LV_NATIVE(js_cocos2dx_GLProgramState_getOrCreateWithGLProgram, Static<&GLProgramState::getOrCreateWithGLProgram>)
