#pragma once
// The engine configuration: a key-value dictionary with the engine's defaults,
// the GL capabilities read from the current GL context (when there is one)
// and whatever a configuration file adds.
#include "base/lv_core_forward.h"
#include "base/CCValue.h"

namespace cocos2d {

class Configuration : public Ref {
public:
    Configuration() {}
    ~Configuration() override;
    // The one shared instance, made on first use.
    static Configuration* getInstance();
    static void destroyInstance();
    // The engine's defaults (version, light limits, GL limits without a context).
    bool init();
    // Values by key; an unknown key gives the default value.
    const Value& getValue(const std::string& key, const Value& defaultValue = Value::Null) const;
    void setValue(const std::string& key, const Value& value) { _valueDict[key] = value; }
    // Every value, one "key: value" line each, sorted by key.
    std::string getInfo() const;
    // Reads the GL vendor, renderer, version, limits and extensions of the
    // current GL context; without a context the defaults stay.
    void gatherGPUInfo();
    // Merges the "data" dictionary of a property list whose "metadata" has
    // "format" 1; anything else is ignored.
    void loadConfigFile(const std::string& filename);
    // True when the GL extension string names the extension.
    bool checkForGLExtension(const std::string& searchName) const;

    int getMaxTextureSize() const { return getValue("gl.max_texture_size").asInt(); }
    int getMaxModelviewStackDepth() const { return getValue("gl.max_modelview_stack_depth").asInt(); }
    int getMaxTextureUnits() const { return getValue("gl.max_texture_units").asInt(); }
    int getMaxSupportDirLightInShader() const { return getValue("cocos2d.x.3d.max_dir_light_in_shader").asInt(); }
    int getMaxSupportPointLightInShader() const { return getValue("cocos2d.x.3d.max_point_light_in_shader").asInt(); }
    int getMaxSupportSpotLightInShader() const { return getValue("cocos2d.x.3d.max_spot_light_in_shader").asInt(); }
    bool supportsNPOT() const { return getValue("gl.supports_NPOT").asBool(); }
    bool supportsPVRTC() const { return getValue("gl.supports_PVRTC").asBool(); }
    bool supportsETC() const { return getValue("gl.supports_ETC1").asBool(); }
    bool supportsS3TC() const { return getValue("gl.supports_S3TC").asBool(); }
    bool supportsATITC() const { return getValue("gl.supports_ATITC").asBool(); }
    bool supportsBGRA8888() const { return getValue("gl.supports_BGRA8888").asBool(); }
    bool supportsDiscardFramebuffer() const { return getValue("gl.supports_discard_framebuffer").asBool(); }
    bool supportsShareableVAO() const { return getValue("gl.supports_vertex_array_object").asBool(); }

protected:
    ValueMap _valueDict;
    std::string _glExtensions;

public:
};

} // namespace cocos2d
