// The engine configuration: defaults, GL capabilities of the current context
// (asked only while a context is current, so no GL call is made without one)
// and configuration files read through FileUtils.
#include "base/CCConfiguration.h"
#include <GL/glew.h>
#include <algorithm>
#include <sstream>
#include <vector>
#include "base/lv_core_shells.h"
#include "base/CCDirector.h"
#include "platform/CCFileUtils.h"
#include "renderer/ccGLStateCache.h"

cocos2d::Configuration::~Configuration() {
}

namespace cocos2d {

// Read by the reset listener at reset time, so it is null after destroyInstance.
static Configuration* s_sharedConfiguration = nullptr;

// If init fails, the object is deleted and null is returned, so the next call tries again. The
// reset listener is registered only when a new instance has been made.
Configuration* Configuration::getInstance() {
    if (!s_sharedConfiguration) {
        s_sharedConfiguration = new (std::nothrow) Configuration();
        if (s_sharedConfiguration && !s_sharedConfiguration->init()) {
            delete s_sharedConfiguration;
            s_sharedConfiguration = nullptr;
        }
        // A restart gives the next game the values of a first start: none a
        // game set or loaded, no GPU details until it gathers them again.
        if (s_sharedConfiguration)
            Director::getInstance()->addResetListener("configuration", [] {
                // The listener reads the global instead of capturing the instance, so a
                // configuration that has already been destroyed is never touched.
                if (Configuration* c = s_sharedConfiguration) {
                    // init only writes its own keys, so clearing first is what removes values
                    // added by setValue or loadConfigFile. The extension string is emptied so that
                    // checkForGLExtension answers false until gatherGPUInfo runs again.
                    c->_valueDict.clear();
                    c->_glExtensions.clear();
                    c->init();
                }
            });
    }
    return s_sharedConfiguration;
}

void Configuration::destroyInstance() {
    Configuration* old = s_sharedConfiguration;
    s_sharedConfiguration = nullptr;
    // The pointer is nulled before release, so a reset during or after this call finds no
    // instance.
    if (old) old->release();
}

// Always returns true. It overwrites its own keys and leaves every other key as it is.
bool Configuration::init() {
    _valueDict["cocos2d.x.version"] = Value("cocos2d-x-3.2");
    _valueDict["cocos2d.x.compiled_with_profiler"] = Value(false);
    _valueDict["cocos2d.x.compiled_with_gl_state_cache"] = Value(true);
    _valueDict["cocos2d.x.build_type"] = Value("RELEASE");
    _valueDict["cocos2d.x.3d.max_dir_light_in_shader"] = Value(1);
    _valueDict["cocos2d.x.3d.max_point_light_in_shader"] = Value(1);
    _valueDict["cocos2d.x.3d.max_spot_light_in_shader"] = Value(1);
    // What every desktop GL 2 context offers, until a context says more.
    _valueDict["gl.max_texture_size"] = Value(2048);
    _valueDict["gl.max_texture_units"] = Value(8);
    _valueDict["gl.max_modelview_stack_depth"] = Value(32);
    _valueDict["gl.supports_NPOT"] = Value(true);
    for (const char* k : {"gl.supports_ETC1", "gl.supports_S3TC", "gl.supports_ATITC", "gl.supports_PVRTC",
                          "gl.supports_BGRA8888", "gl.supports_discard_framebuffer",
                          "gl.supports_vertex_array_object"})
        _valueDict[k] = Value(false);
    return true;
}

// Returns a reference either to the stored entry or to the caller's defaultValue itself.
const Value& Configuration::getValue(const std::string& key, const Value& defaultValue) const {
    auto it = _valueDict.find(key);
    return it == _valueDict.end() ? defaultValue : it->second;
}

// Splits the extension string on whitespace and compares whole words. Searching for "GL_EXT_bgra"
// in "GL_EXT_bgra8888 GL_ARB_x" therefore gives false.
bool Configuration::checkForGLExtension(const std::string& searchName) const {
    if (searchName.empty()) return false;
    std::istringstream words(_glExtensions);
    std::string w;
    while (words >> w)
        if (w == searchName) return true;
    return false;
}

void Configuration::gatherGPUInfo() {
    // Without a current context this returns at once, so the defaults set by init stay in place.
    if (!GL::contextReady()) return;
    auto text = [](GLenum name) {
        const GLubyte* s = glGetString(name);
        // glGetString may return null, and that becomes an empty string.
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
    };
    _valueDict["gl.vendor"] = Value(text(GL_VENDOR));
    _valueDict["gl.renderer"] = Value(text(GL_RENDERER));
    _valueDict["gl.version"] = Value(text(GL_VERSION));
    // Must be stored before the checkForGLExtension calls below, because they read it.
    _glExtensions = text(GL_EXTENSIONS);
    GLint n = 0;
    // Only a positive result replaces the default, such as 2048.
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &n);
    if (n > 0) _valueDict["gl.max_texture_size"] = Value(int(n));
    // n is reset before each query so that a query that writes nothing cannot reuse the previous
    // limit.
    n = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &n);
    if (n > 0) _valueDict["gl.max_texture_units"] = Value(int(n));
    _valueDict["gl.supports_ETC1"] = Value(checkForGLExtension("GL_OES_compressed_ETC1_RGB8_texture"));
    _valueDict["gl.supports_S3TC"] = Value(checkForGLExtension("GL_EXT_texture_compression_s3tc"));
    _valueDict["gl.supports_ATITC"] = Value(checkForGLExtension("GL_AMD_compressed_ATC_texture"));
    _valueDict["gl.supports_PVRTC"] = Value(checkForGLExtension("GL_IMG_texture_compression_pvrtc"));
    _valueDict["gl.supports_BGRA8888"] = Value(checkForGLExtension("GL_EXT_bgra") ||
                                               checkForGLExtension("GL_EXT_texture_format_BGRA8888"));
    _valueDict["gl.supports_discard_framebuffer"] = Value(checkForGLExtension("GL_EXT_discard_framebuffer"));
    _valueDict["gl.supports_vertex_array_object"] = Value(checkForGLExtension("GL_ARB_vertex_array_object") ||
                                                          checkForGLExtension("GL_APPLE_vertex_array_object"));
}

// Any missing or wrongly typed "metadata", "format" or "data" makes the call return silently. Each
// entry in data overwrites the key of the same name, so data {gl.max_texture_size: 4096} replaces
// 2048, and all other keys are kept.
void Configuration::loadConfigFile(const std::string& filename) {
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(filename);
    auto meta = dict.find("metadata");
    if (meta == dict.end() || meta->second.getType() != Value::Type::MAP) return;
    const ValueMap& m = meta->second.asValueMap();
    auto format = m.find("format");
    if (format == m.end() || format->second.asInt() != 1) return;
    auto data = dict.find("data");
    if (data == dict.end() || data->second.getType() != Value::Type::MAP) return;
    for (const auto& kv : data->second.asValueMap()) _valueDict[kv.first] = kv.second;
}

// Renders vectors as "[1, 2]" and maps as "{k: v}", recursing into their elements. Any other value
// is written with asString.
static void describe(std::ostringstream& out, const Value& v) {
    switch (v.getType()) {
    case Value::Type::VECTOR: {
        out << "[";
        bool first = true;
        for (const Value& e : v.asValueVector()) {
            out << (first ? "" : ", ");
            describe(out, e);
            first = false;
        }
        out << "]";
        break;
    }
    case Value::Type::MAP: {
        out << "{";
        bool first = true;
        for (const auto& kv : v.asValueMap()) {
            out << (first ? "" : ", ") << kv.first << ": ";
            describe(out, kv.second);
            first = false;
        }
        out << "}";
        break;
    }
    default: out << v.asString(); break;
    }
}

// Only the top-level keys are sorted; nested maps keep the map's own iteration order. Output looks
// like "{\n\tgl.vendor: X\n}".
std::string Configuration::getInfo() const {
    std::vector<std::string> keys;
    for (const auto& kv : _valueDict) keys.push_back(kv.first);
    std::sort(keys.begin(), keys.end());
    std::ostringstream out;
    out << "{\n";
    for (const auto& k : keys) {
        out << "\t" << k << ": ";
        describe(out, _valueDict.at(k));
        out << "\n";
    }
    out << "}";
    return out.str();
}

} // namespace cocos2d
