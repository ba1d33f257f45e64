// jsb_test_runner: runs JS test files inside the real script host, with every
// binding module registered, and drives the director's loop while the
// scripts wait for frames.
//
//   jsb_test_runner [--workdir DIR] [--search-path DIR]... [--max-frames N]
//                   [--encode SRC OUT] FILE.js...
//
// Exit status 0 when every file ran, no error reached the host's reporter, no
// assertion failed and no promise rejection was left unhandled; 1 otherwise.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <vector>

#include "ScriptingCore.h"
#include "js_bindings_config.h"
#include "js_type_registry.h"
#include "js_native_memory.h"
#include "jsb_module_list.h"
#include "base/CCConsole.h"
#include "base/CCAutoreleasePool.h"
#include "base/CCIMEDelegate.h"
#include "base/CCDirector.h"
#include "network/HostLookups.h"
#include "network/NetService.h"
#include "renderer/CCTextureCache.h"
#include "audio/SimpleAudioEngine.h"
#include "platform/CCApplication.h"
#include "platform/CCFileUtils.h"
#include "platform/lv_platform.h"
#include "platform/desktop/CCGLViewImpl.h"

#include <js/Promise.h>

#include "jsb_conversion_probes.h"
#include "../audio/spent_descriptors.h"
#include "spent_threads.h"

using namespace cocos2d;

namespace {

std::vector<std::string> g_files;
int g_failures = 0;
int g_phase = 0;                 // bumped by every VM reset
bool g_launched = false;
std::map<std::string, std::string> g_stash;  // survives resets
std::vector<std::string> g_logLines;         // since the last takeLog()
std::vector<std::string> g_reportedErrors;   // since the last takeReportedErrors()
int g_assertionThrows = 0;  // thrown assertion failures that reached the reporter

// What the prelude's assertions throw after counting the failure; the runner
// counts it once, not again as a script error or an unhandled rejection.
const char* const kAssertionPrefix = "Assertion failed: ";

struct FrameWait {
    int framesLeft;
    JS::Heap<JSObject*> promise;
};
std::list<FrameWait> g_waits;
unsigned g_waitGeneration = 0;

struct Rejection {
    uint64_t id;
    std::string message;
};
std::vector<Rejection> g_unhandled;

void mkdirs(const std::string& path) {
    std::string cur;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (!cur.empty()) mkdir(cur.c_str(), 0755);
        }
        if (i < path.size()) cur += path[i];
    }
}

void fail(const std::string& what) {
    ++g_failures;
    fprintf(stderr, "FAILED: %s\n", what.c_str());
    fflush(stderr);
}

std::string valueToString(JSContext* cx, JS::HandleValue v) {
    JS::RootedString s(cx, JS::ToString(cx, v));
    if (!s) {
        JS_ClearPendingException(cx);
        return "<unprintable>";
    }
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, s);
    return chars ? chars.get() : "<unprintable>";
}

bool argString(JSContext* cx, const JS::CallArgs& args, unsigned i, std::string* out) {
    if (i >= args.length()) return false;
    JS::RootedValue v(cx, args[i]);
    *out = valueToString(cx, v);
    return true;
}

// --- test natives -----------------------------------------------------------

// "file:line" of the innermost frame of the test's own scripts (the
// assertion's caller, not the prelude), or "" when there is none.
std::string testLocation(JSContext* cx) {
    JS::RootedObject stack(cx);
    if (!JS::CaptureCurrentStack(cx, &stack) || !stack) {
        JS_ClearPendingException(cx);
        return "";
    }
    JS::RootedString text(cx);
    if (!JS::BuildStackString(cx, nullptr, stack, &text) || !text) {
        JS_ClearPendingException(cx);
        return "";
    }
    JS::UniqueChars chars = JS_EncodeStringToUTF8(cx, text);
    std::string frames = chars ? chars.get() : "";
    // Frames read "function@file:line:column", innermost first.
    size_t start = 0;
    while (start < frames.size()) {
        size_t end = frames.find('\n', start);
        std::string frame = frames.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? frames.size() : end + 1;
        size_t at = frame.find('@');
        std::string where = at == std::string::npos ? frame : frame.substr(at + 1);
        size_t column = where.find_last_of(':');
        if (column != std::string::npos) where.erase(column);
        if (!where.empty() && where.compare(0, 11, "prelude.js:") != 0) return where;
    }
    return "";
}

bool T_fail(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string msg;
    argString(cx, args, 0, &msg);
    std::string where = testLocation(cx);
    fail((where.empty() ? "" : where + ": ") + "assertion: " + msg);
    args.rval().setUndefined();
    return true;
}

bool T_frames(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int n = 1;
    if (argc > 0 && !JS::ToInt32(cx, args[0], &n)) return false;
    JS::RootedObject promise(cx, JS::NewPromiseObject(cx, nullptr));
    if (!promise) return false;
    if (g_waitGeneration != js_roots_generation()) {
        for (auto& w : g_waits) js_heap_forget(w.promise);
        g_waits.clear();
        g_waitGeneration = js_roots_generation();
    }
    g_waits.push_back(FrameWait{n < 1 ? 1 : n, JS::Heap<JSObject*>(promise)});
    js_add_object_root(cx, &g_waits.back().promise, "test frame wait");
    args.rval().setObject(*promise);
    return true;
}

// Real time passing, for exchanges with other processes.
bool T_sleep(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int ms = 0;
    if (argc > 0 && !JS::ToInt32(cx, args[0], &ms)) return false;
    if (ms > 0) usleep(useconds_t(ms < 10000 ? ms : 10000) * 1000);
    args.rval().setUndefined();
    return true;
}

// Typing as the window does it: each character to the input method's
// dispatcher; "\b" is Backspace, "\n" Enter, "\x1b" Escape. Returns whether
// a delegate is attached after it.
bool T_type(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string text;
    if (argc > 0 && !argString(cx, args, 0, &text)) return false;
    cocos2d::IMEDispatcher* ime = cocos2d::IMEDispatcher::sharedDispatcher();
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        if (text[i] == '\b') ime->dispatchDeleteBackward();
        else if (text[i] == '\n') ime->dispatchEndInput();
        else if (text[i] == '\x1b') ime->dispatchCancel();
        else ime->dispatchInsertText(text.data() + i, n);
        i += n;
    }
    args.rval().setBoolean(ime->getAttachedDelegate() != nullptr);
    return true;
}

// Pasting as the window does it: the whole text handed to the input method's
// dispatcher at once. A string pastes its UTF-8; an array of numbers pastes
// those bytes (each modulo 256), UTF-8 or not, as a clipboard may hold them.
// Returns whether a delegate is attached after it.
bool T_paste(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string bytes;
    if (argc > 0 && args[0].isString()) {
        argString(cx, args, 0, &bytes);
    } else if (argc > 0 && args[0].isObject()) {
        JS::RootedObject list(cx, &args[0].toObject());
        JS::RootedValue v(cx);
        uint32_t length = 0;
        if (!JS_GetProperty(cx, list, "length", &v) || !JS::ToUint32(cx, v, &length)) return false;
        bytes.reserve(length);
        for (uint32_t i = 0; i < length; ++i) {
            int32_t byte = 0;
            if (!JS_GetElement(cx, list, i, &v) || !JS::ToInt32(cx, v, &byte)) return false;
            bytes.push_back(char(byte & 0xFF));
        }
    } else {
        JS_ReportErrorUTF8(cx, "paste: a string or an array of byte values expected");
        return false;
    }
    cocos2d::IMEDispatcher* ime = cocos2d::IMEDispatcher::sharedDispatcher();
    if (!bytes.empty()) ime->dispatchInsertText(bytes.data(), bytes.size());
    args.rval().setBoolean(ime->getAttachedDelegate() != nullptr);
    return true;
}

bool T_env(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string name;
    if (!argString(cx, args, 0, &name)) {
        JS_ReportErrorUTF8(cx, "env: name expected");
        return false;
    }
    const char* v = getenv(name.c_str());
    if (!v) {
        args.rval().setUndefined();
        return true;
    }
    JSString* s = JS_NewStringCopyUTF8Z(cx, JS::ConstUTF8CharsZ(v, strlen(v)));
    if (!s) return false;
    args.rval().setString(s);
    return true;
}

// setEnv(name, value): sets a variable of the process's environment, or
// takes it away when value is undefined, for tests of what follows the
// environment (the locale's language, the programs found on PATH).
bool T_setEnv(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string name, value;
    if (!argString(cx, args, 0, &name) || name.empty() || name.find('=') != std::string::npos) {
        JS_ReportErrorUTF8(cx, "setEnv: name expected");
        return false;
    }
    if (args.get(1).isUndefined()) {
        unsetenv(name.c_str());
    } else {
        if (!argString(cx, args, 1, &value)) {
            JS_ReportErrorUTF8(cx, "setEnv: value expected");
            return false;
        }
        setenv(name.c_str(), value.c_str(), 1);
    }
    args.rval().setUndefined();
    return true;
}

bool T_stash(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string key, value;
    if (!argString(cx, args, 0, &key)) {
        JS_ReportErrorUTF8(cx, "stash: key expected");
        return false;
    }
    if (argc >= 2) {
        argString(cx, args, 1, &value);
        g_stash[key] = value;
        args.rval().setUndefined();
        return true;
    }
    auto it = g_stash.find(key);
    if (it == g_stash.end()) {
        args.rval().setUndefined();
        return true;
    }
    JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(it->second.data(), it->second.size()));
    if (!s) return false;
    args.rval().setString(s);
    return true;
}

bool stringListResult(JSContext* cx, JS::CallArgs& args, std::vector<std::string>& list) {
    JS::RootedObject arr(cx, JS::NewArrayObject(cx, list.size()));
    if (!arr) return false;
    for (size_t i = 0; i < list.size(); ++i) {
        JS::RootedString s(cx, JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(list[i].data(), list[i].size())));
        if (!s || !JS_SetElement(cx, arr, uint32_t(i), s)) return false;
    }
    list.clear();
    args.rval().setObject(*arr);
    return true;
}

bool T_takeLog(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return stringListResult(cx, args, g_logLines);
}

bool T_takeReportedErrors(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    return stringListResult(cx, args, g_reportedErrors);
}

// Whether the bound class whose script constructor is the argument makes an
// empty object whatever its arguments (the API reference says so).
bool T_constructorIgnoresArguments(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    bool ignores = false;
    if (argc > 0 && args[0].isObject()) {
        JS::RootedObject ctor(cx, &args[0].toObject());
        JS::RootedValue proto(cx);
        if (!JS_GetProperty(cx, ctor, "prototype", &proto)) return false;
        if (proto.isObject())
            if (JSTypeRecord* rec = find_type_record_by_prototype(&proto.toObject())) ignores = rec->ignoresArguments;
    }
    args.rval().setBoolean(ignores);
    return true;
}

bool T_gc(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    // A shrinking collection compacts: every movable object moves.
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Shrink, JS::GCReason::API);
    JS_GC(cx);
    args.rval().setUndefined();
    return true;
}

bool T_minorGC(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::PrepareForFullGC(cx);
    JS::NonIncrementalGC(cx, JS::GCOptions::Normal, JS::GCReason::API);
    args.rval().setUndefined();
    return true;
}

bool T_rootNames(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    JS::RootedObject obj(cx, JS_NewPlainObject(cx));
    if (!obj) return false;
    for (auto& kv : js_root_names()) {
        JS::RootedValue n(cx, JS::NumberValue(double(kv.second)));
        if (!JS_SetProperty(cx, obj, kv.first.c_str(), n)) return false;
    }
    args.rval().setObject(*obj);
    return true;
}

#define COUNT_NATIVE(name, expr)                                      \
    bool name(JSContext* cx, unsigned argc, JS::Value* vp) {          \
        JS::CallArgs args = JS::CallArgsFromVp(argc, vp);             \
        args.rval().setNumber(double(expr));                          \
        return true;                                                  \
    }
COUNT_NATIVE(T_rootCount, js_root_count())
COUNT_NATIVE(T_pairCount, proxy_pair_count())
COUNT_NATIVE(T_typeRecordCount, type_record_count())
COUNT_NATIVE(T_compiledScriptCount, ScriptingCore::getInstance()->compiledScriptCount())
COUNT_NATIVE(T_registrationCount, ScriptingCore::registrationCallbackCount())
COUNT_NATIVE(T_failureCount, g_failures)
COUNT_NATIVE(T_rssKB, lv::platform::residentKiB())
COUNT_NATIVE(T_nativeMemoryTold, jsb::told_native_memory())
COUNT_NATIVE(T_httpTransfers, cocos2d::network::HttpService::activeCount())
COUNT_NATIVE(T_namesInFlight, cocos2d::network::HostLookups::shared().namesInFlight())
COUNT_NATIVE(T_pendingTextureLoads, Director::getInstance()->getTextureCache()->getPendingAsyncCount())
#undef COUNT_NATIVE

bool T_isScriptCached(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string key;
    argString(cx, args, 0, &key);
    args.rval().setBoolean(ScriptingCore::getInstance()->isScriptCached(key));
    return true;
}

bool T_fullPath(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string path;
    argString(cx, args, 0, &path);
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(full.data(), full.size()));
    if (!s) return false;
    args.rval().setString(s);
    return true;
}

bool T_writeFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string path, text;
    if (!argString(cx, args, 0, &path) || !argString(cx, args, 1, &text)) {
        JS_ReportErrorUTF8(cx, "writeFile(path, text)");
        return false;
    }
    size_t slash = path.find_last_of('/');
    if (slash != std::string::npos && slash > 0) mkdirs(path.substr(0, slash));
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) {
        JS_ReportErrorUTF8(cx, "writeFile: cannot open %s", path.c_str());
        return false;
    }
    fwrite(text.data(), 1, text.size(), f);
    fclose(f);
    args.rval().setUndefined();
    return true;
}

// spendDescriptors([limit]): lowers the process's limit of open descriptors
// to at most `limit` (default 256; never raises it), opens /dev/null until no
// descriptor is left and keeps them; returns how many it holds (0 when it
// could not). returnDescriptors(): closes them and puts the limit back;
// returns how many it held. What is held stays held across a restart. For
// tests of what runs out of descriptors and what comes back once they are free.
SpentDescriptors s_spentDescriptors;

bool T_spendDescriptors(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int32_t limit = 256;
    if (argc > 0 && !args[0].isUndefined() && !JS::ToInt32(cx, args[0], &limit)) return false;
    bool spent = limit > 0 && s_spentDescriptors.spend(rlim_t(limit));
    args.rval().setNumber(spent ? double(s_spentDescriptors.held()) : 0.0);
    return true;
}

bool T_returnDescriptors(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    size_t held = s_spentDescriptors.held();
    s_spentDescriptors.giveBack();
    args.rval().setNumber(double(held));
    return true;
}

// spendThreads(): from now on no thread can be made (the stack a new thread
// asks for no longer fits the address space: std::thread throws "Resource
// temporarily unavailable"); threads already running go on. Returns whether
// it could. returnThreads(): threads can be made again. For tests of what
// needs a thread of its own when none can be had.
SpentThreads s_spentThreads;

bool T_spendThreads(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    args.rval().setBoolean(s_spentThreads.spend());
    return true;
}

bool T_returnThreads(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    s_spentThreads.giveBack();
    args.rval().setUndefined();
    return true;
}

// openView(width, height): gives the director a view without a window of that
// frame size (the runner has none of its own); true when it was made.
bool T_openView(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    double w = 0, h = 0;
    if (argc < 2 || !JS::ToNumber(cx, args[0], &w) || !JS::ToNumber(cx, args[1], &h)) {
        JS_ReportErrorUTF8(cx, "openView(width, height)");
        return false;
    }
    cocos2d::GLViewImpl::setHeadless(true);
    cocos2d::GLViewImpl* view =
        cocos2d::GLViewImpl::createWithRect("lumiverk-test", cocos2d::Rect(0, 0, float(w), float(h)), 1.0f);
    if (view) Director::getInstance()->setOpenGLView(view);
    args.rval().setBoolean(view != nullptr);
    return true;
}

bool T_readFile(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string path;
    argString(cx, args, 0, &path);
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        args.rval().setNull();
        return true;
    }
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    fclose(f);
    JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(text.data(), text.size()));
    if (!s) return false;
    args.rval().setString(s);
    return true;
}

// listDir(path): the names in a directory (sorted), or null when it cannot
// be read.
bool T_listDir(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string path;
    argString(cx, args, 0, &path);
    std::error_code ec;
    std::vector<std::string> names;
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    if (ec) {
        args.rval().setNull();
        return true;
    }
    std::sort(names.begin(), names.end());
    JS::RootedObject list(cx, JS::NewArrayObject(cx, names.size()));
    if (!list) return false;
    for (size_t i = 0; i < names.size(); i++) {
        JSString* s = JS_NewStringCopyUTF8N(cx, JS::UTF8Chars(names[i].data(), names[i].size()));
        if (!s) return false;
        JS::RootedValue v(cx, JS::StringValue(s));
        if (!JS_SetElement(cx, list, uint32_t(i), v)) return false;
    }
    args.rval().setObject(*list);
    return true;
}

bool T_encodeScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    std::string src, out, error;
    if (!argString(cx, args, 0, &src) || !argString(cx, args, 1, &out)) {
        JS_ReportErrorUTF8(cx, "encodeScript(source, output)");
        return false;
    }
    if (!jsb_encode_script_file(cx, src, out, &error)) {
        JS_ReportErrorUTF8(cx, "encodeScript: %s", error.c_str());
        return false;
    }
    args.rval().setUndefined();
    return true;
}

bool T_parseConfigByScript(JSContext* cx, unsigned argc, JS::Value* vp) {
    JS::CallArgs args = JS::CallArgsFromVp(argc, vp);
    int type = 0;
    std::string text;
    if (argc > 0 && !JS::ToInt32(cx, args[0], &type)) return false;
    argString(cx, args, 1, &text);
    args.rval().setBoolean(ScriptingCore::getInstance()->parseConfigByScript(type, text));
    return true;
}

const JSFunctionSpec test_functions[] = {
    JS_FN("fail", T_fail, 1, 0),
    JS_FN("frames", T_frames, 1, 0),
    JS_FN("env", T_env, 1, 0),
    JS_FN("setEnv", T_setEnv, 2, 0),
    JS_FN("sleep", T_sleep, 1, 0),
    JS_FN("type", T_type, 1, 0),
    JS_FN("paste", T_paste, 1, 0),
    JS_FN("stash", T_stash, 2, 0),
    JS_FN("takeLog", T_takeLog, 0, 0),
    JS_FN("takeReportedErrors", T_takeReportedErrors, 0, 0),
    JS_FN("gc", T_gc, 0, 0),
    JS_FN("minorGC", T_minorGC, 0, 0),
    JS_FN("rootNames", T_rootNames, 0, 0),
    JS_FN("rootCount", T_rootCount, 0, 0),
    JS_FN("pairCount", T_pairCount, 0, 0),
    JS_FN("typeRecordCount", T_typeRecordCount, 0, 0),
    JS_FN("constructorIgnoresArguments", T_constructorIgnoresArguments, 1, 0),
    JS_FN("compiledScriptCount", T_compiledScriptCount, 0, 0),
    JS_FN("registrationCount", T_registrationCount, 0, 0),
    JS_FN("failureCount", T_failureCount, 0, 0),
    JS_FN("rssKB", T_rssKB, 0, 0),
    JS_FN("nativeMemoryTold", T_nativeMemoryTold, 0, 0),
    JS_FN("httpTransfers", T_httpTransfers, 0, 0),
    JS_FN("namesInFlight", T_namesInFlight, 0, 0),
    JS_FN("pendingTextureLoads", T_pendingTextureLoads, 0, 0),
    JS_FN("isScriptCached", T_isScriptCached, 1, 0),
    JS_FN("fullPath", T_fullPath, 1, 0),
    JS_FN("writeFile", T_writeFile, 2, 0),
    JS_FN("readFile", T_readFile, 1, 0),
    JS_FN("listDir", T_listDir, 1, 0),
    JS_FN("encodeScript", T_encodeScript, 2, 0),
    JS_FN("parseConfigByScript", T_parseConfigByScript, 2, 0),
    JS_FN("openView", T_openView, 2, 0),
    JS_FN("spendDescriptors", T_spendDescriptors, 1, 0),
    JS_FN("returnDescriptors", T_returnDescriptors, 0, 0),
    JS_FN("spendThreads", T_spendThreads, 0, 0),
    JS_FN("returnThreads", T_returnThreads, 0, 0),
    JS_FS_END};

// Assertions and waiting helpers every test file can use.
const char* kPrelude = R"JS(
(function (g) {
  // Strings quoted, objects and arrays as JSON (String() where JSON has no
  // form: functions, cycles, undefined), everything else as String() gives.
  function show(v) {
    try {
      if (typeof v === 'string') return JSON.stringify(v);
      if (v && typeof v === 'object') {
        const json = JSON.stringify(v);
        if (json !== undefined) return json;
      }
      return String(v);
    } catch (e) {
      try { return String(v); } catch (e2) { return '<value>'; }
    }
  }
  // Counts the failure and makes what the assertion throws (the runner does
  // not count it again when nothing catches it).
  function failure(text) {
    __test.fail(text);
    return new Error('Assertion failed: ' + text);
  }
  function same(a, b) {
    if (Object.is(a, b)) return true;
    if (typeof a === 'number' && typeof b === 'number') return a === b;
    if (a && b && typeof a === 'object' && typeof b === 'object') {
      const ka = Object.keys(a), kb = Object.keys(b);
      if (ka.length !== kb.length) return false;
      for (const k of ka) if (!same(a[k], b[k])) return false;
      return Array.isArray(a) === Array.isArray(b);
    }
    return false;
  }
  g.assert = function (cond, msg) {
    if (!cond) throw failure(msg || 'assert');
  };
  g.assertEq = function (actual, expected, msg) {
    if (!same(actual, expected)) {
      throw failure((msg ? msg + ': ' : '') + 'expected ' + show(expected) + ', got ' + show(actual));
    }
  };
  g.assertClose = function (actual, expected, eps, msg) {
    if (!(Math.abs(actual - expected) <= (eps === undefined ? 1e-6 : eps))) {
      throw failure((msg ? msg + ': ' : '') + 'expected ~' + expected + ', got ' + actual);
    }
  };
  // fn must throw; when pattern is given the message must contain it (string)
  // or match it (RegExp). Returns the error.
  g.assertThrows = function (fn, pattern, msg) {
    let threw = false, err;
    try { fn(); } catch (e) { threw = true; err = e; }
    const text = err && err.message !== undefined ? err.message : String(err);
    if (!threw) throw failure((msg || 'assertThrows') + ': nothing thrown');
    if (pattern !== undefined) {
      const ok = pattern instanceof RegExp ? pattern.test(text) : text.indexOf(pattern) >= 0;
      if (!ok) {
        throw failure((msg || 'assertThrows') + ': message ' + show(text) + ' does not match ' + show(String(pattern)));
      }
    }
    return err;
  };
  g.runFrames = function (n) { return __test.frames(n); };
  g.waitUntil = async function (pred, maxFrames, what) {
    const limit = maxFrames === undefined ? 600 : maxFrames;
    for (let i = 0; i <= limit; i++) {
      if (pred()) return true;
      await __test.frames(1);
    }
    throw failure('waitUntil timed out: ' + (what || pred));
  };
  g.__test.phase = %PHASE%;
})(this);
)JS";

void register_test_natives(JSContext* cx, JS::HandleObject global) {
    JS::RootedObject test(cx, JS_NewPlainObject(cx));
    if (!test || !JS_DefineFunctions(cx, test, test_functions)) return;
    JS::RootedValue v(cx, JS::ObjectValue(*test));
    JS_DefineProperty(cx, global, "__test", v, JSPROP_READONLY | JSPROP_PERMANENT);
}

void trackRejection(JSContext* cx, bool mutedErrors, JS::HandleObject promise,
                    JS::PromiseRejectionHandlingState state, void*) {
    uint64_t id = JS::GetPromiseID(promise);
    if (state == JS::PromiseRejectionHandlingState::Unhandled) {
        JS::RootedValue reason(cx, JS::GetPromiseResult(promise));
        std::string msg = valueToString(cx, reason);
        // An assertion that failed in an async test was counted already.
        if (msg.compare(0, 7 + strlen(kAssertionPrefix), std::string("Error: ") + kAssertionPrefix) == 0) return;
        if (reason.isObject()) {
            JS::RootedObject r(cx, &reason.toObject());
            JS::RootedValue stack(cx);
            if (JS_GetProperty(cx, r, "stack", &stack) && stack.isString()) msg += "\n" + valueToString(cx, stack);
            JS_ClearPendingException(cx);
        }
        g_unhandled.push_back(Rejection{id, msg});
    } else {
        for (auto it = g_unhandled.begin(); it != g_unhandled.end(); ++it)
            if (it->id == id) {
                g_unhandled.erase(it);
                break;
            }
    }
}

void runJobs() { ScriptingCore::getInstance()->runPendingJobs(); }
}  // namespace
// Promise jobs a stopped round left for the next (host/ScriptingCore.cpp).
bool jsb_promise_jobs_pending();
namespace {

void tickWaits() {
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (g_waitGeneration != js_roots_generation()) {
        for (auto& w : g_waits) js_heap_forget(w.promise);
        g_waits.clear();
        g_waitGeneration = js_roots_generation();
    }
    if (g_waits.empty() || !sc->context) return;
    JSContext* cx = sc->context;
    JSAutoRealm ar(cx, sc->globalObject);
    std::vector<JS::Heap<JSObject*>*> due;
    for (auto it = g_waits.begin(); it != g_waits.end();) {
        if (--it->framesLeft <= 0) {
            JS::RootedObject p(cx, it->promise);
            js_remove_object_root(cx, &it->promise);
            it = g_waits.erase(it);
            JS::ResolvePromise(cx, p, JS::UndefinedHandleValue);
        } else {
            ++it;
        }
    }
}

bool hasPendingWaits() {
    if (g_waitGeneration != js_roots_generation()) return false;
    return !g_waits.empty();
}

class TestApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        ScriptingCore* sc = ScriptingCore::getInstance();
        queue_binding_modules(sc);
        sc->addRegistrationCallback(register_test_natives);
        sc->addRegistrationCallback(register_conversion_probe_bindings);
        for (auto* extra : extraModules()) sc->addRegistrationCallback(extra);
        sc->startVM();
        if (!sc->isRunning()) {
            fail("script host did not start: " + sc->startFailure());
            return false;
        }
        ScriptEngineManager::getInstance()->setScriptEngine(sc);
        JS::SetPromiseRejectionTrackerCallback(sc->context, trackRejection, nullptr);

        std::string prelude = kPrelude;
        std::string phase = std::to_string(g_phase);
        prelude.replace(prelude.find("%PHASE%"), 7, phase);
        JS::RootedValue ignored(sc->context);
        sc->evaluateString(prelude.c_str(), &ignored, "prelude.js");

        for (auto& file : g_files) {
            if (access(file.c_str(), R_OK) != 0) {
                fail(file + ": file not found");
                continue;
            }
            JS::RootedObject global(sc->context, sc->globalObject);
            int assertionsBefore = g_assertionThrows;
            // A file ended by a failed assertion counts once, as that assertion.
            if (!sc->runScriptFile(file.c_str(), global, sc->context) && g_assertionThrows == assertionsBefore)
                fail("script did not run to its end: " + file);
            runJobs();
            // A restart requested by the script happens in the next frame.
            if (!sc->isRunning()) break;
        }
        ++g_phase;
        g_launched = true;
        return true;
    }

    static std::vector<sc_register_sth>& extraModules() {
        static std::vector<sc_register_sth> list;
        return list;
    }
};

void usage(FILE* out) {
    fprintf(out,
            "usage: jsb_test_runner [--workdir DIR [--reuse-workdir]] [--search-path DIR]... [--max-frames N]\n"
            "                       [--encode SRC OUT] FILE.js...\n");
}

// A bad command line: names what is wrong, shows the usage, exit status 2.
int badUsage(const std::string& what) {
    fprintf(stderr, "jsb_test_runner: %s\n", what.c_str());
    usage(stderr);
    return 2;
}

// A whole decimal number from 1 up.
bool parseFrameCount(const char* text, long* out) {
    errno = 0;
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < 1) return false;
    *out = v;
    return true;
}


} // namespace

// Modules that only tests register (probes of native conversions and the like).
void jsb_test_runner_add_module(sc_register_sth callback) { TestApp::extraModules().push_back(callback); }

int main(int argc, char** argv) {
    setvbuf(stdout, nullptr, _IOLBF, 0);  // log lines in order with standard error, as the program
    std::vector<std::string> searchPaths;
    std::string workdir, encodeSrc, encodeOut;
    bool reuseWorkdir = false;
    long maxFrames = 60 * 60 * 5;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // True when the option's n values follow it.
        auto values = [&](int n) { return i + n < argc; };
        if (a == "--workdir" || a == "--search-path" || a == "--max-frames") {
            if (!values(1)) return badUsage("option " + a + " needs a value");
            std::string v = argv[++i];
            if (a == "--workdir") workdir = v;
            else if (a == "--search-path") searchPaths.push_back(v);
            else if (!parseFrameCount(v.c_str(), &maxFrames))
                return badUsage("--max-frames takes a whole number of frames from 1 up, not \"" + v + "\"");
        } else if (a == "--encode") {
            if (!values(2)) return badUsage("option --encode needs a source file and an output file");
            encodeSrc = argv[++i];
            encodeOut = argv[++i];
        } else if (a == "--reuse-workdir") {
            reuseWorkdir = true;
        } else if (a == "-h" || a == "--help") {
            usage(stdout);
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            return badUsage("unknown option " + a);
        } else {
            char* real = realpath(a.c_str(), nullptr);
            g_files.push_back(real ? real : a);
            free(real);
        }
    }
    if (g_files.empty() && encodeSrc.empty()) return badUsage("no script file given");
    if (!workdir.empty()) {
        // A scratch directory of an earlier run (it carries the marker) starts
        // empty again; any other existing directory is used as it is.
        std::string marker = workdir + "/.lv-test-workdir";
        if (!reuseWorkdir && access(marker.c_str(), F_OK) == 0) {
            std::string cmd = "rm -rf '" + workdir + "'";
            if (workdir.find('\'') != std::string::npos || system(cmd.c_str()) != 0) {
                fprintf(stderr, "cannot clear %s\n", workdir.c_str());
                return 2;
            }
        }
        mkdirs(workdir);
        if (FILE* m = fopen(marker.c_str(), "w")) fclose(m);
        if (chdir(workdir.c_str()) != 0) {
            fprintf(stderr, "cannot enter %s\n", workdir.c_str());
            return 2;
        }
        std::string writable = workdir + "/writable/";
        mkdirs(writable);
        setenv("LV_WRITABLE_PATH", writable.c_str(), 0);
    }

    setLogSink([](const std::string& line) {
        fprintf(stdout, "%s\n", line.c_str());
        fflush(stdout);
        g_logLines.push_back(line);
        if (g_logLines.size() > 10000) g_logLines.erase(g_logLines.begin(), g_logLines.begin() + 5000);
    });
    // The runner takes the host's reports: it keeps them for the scripts and
    // the exit status, and shows them as the program does.
    setScriptErrorObserver([](const std::string& message, const std::string& file, unsigned line) {
        if (message.compare(0, 7 + strlen(kAssertionPrefix), std::string("Error: ") + kAssertionPrefix) == 0) {
            ++g_assertionThrows;
            return;
        }
        g_reportedErrors.push_back(message);
        fprintf(stderr, "%s\n", formatScriptError(message, file, line).c_str());
        fflush(stderr);
    });

    FileUtils* fu = FileUtils::getInstance();
    for (auto& p : searchPaths) fu->addSearchPath(p);

    if (!encodeSrc.empty()) {
        ScriptingCore* sc = ScriptingCore::getInstance();
        sc->startVM();
        if (!sc->isRunning()) return 1;
        JSAutoRealm ar(sc->context, sc->globalObject);
        std::string error;
        if (!jsb_encode_script_file(sc->context, encodeSrc, encodeOut, &error)) {
            fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        if (g_files.empty()) return 0;
    }

    Director* director = Director::getInstance();
    director->setFixedDeltaTime(1.0f / 60);
    TestApp app;
    app.applicationDidFinishLaunching();

    long frames = 0;
    for (; frames < maxFrames; ++frames) {
        ScriptingCore* sc = ScriptingCore::getInstance();
        if (!hasPendingWaits() && !director->isRestartPending() && !jsb_promise_jobs_pending()) break;
        // The host runs promise jobs from the director's scheduler; the
        // reactions to the waits that end now run before the next check.
        director->mainLoop();
        tickWaits();
        runJobs();
        (void)sc;
    }
    if (frames >= maxFrames) fail("still waiting after " + std::to_string(maxFrames) + " frames");
    runJobs();
    int errors = int(g_reportedErrors.size());
    if (errors) fail(std::to_string(errors) + " script error(s) reached the host's reporter");
    for (auto& r : g_unhandled) fail("unhandled promise rejection: " + r.message);

    // Tear the VM down while the engine objects it knows are still alive.
    for (auto& w : g_waits) {
        js_remove_object_root(ScriptingCore::getInstance()->context, &w.promise);
        js_heap_forget(w.promise);
    }
    g_waits.clear();
    ScriptEngineManager::destroyInstance();
    PoolManager::getInstance()->getCurrentPool()->clear();
    // As the program does: the music's stream thread is joined and the
    // device closed before the sound library is torn down at exit, where a
    // thread still streaming makes it abort.
    CocosDenshion::SimpleAudioEngine::end();

    if (g_failures) {
        fprintf(stderr, "FAIL (%d failure(s))\n", g_failures);
        return 1;
    }
    printf("PASS\n");
    return 0;
}
