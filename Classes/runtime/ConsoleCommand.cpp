// The "sendrequest" command: request parsing (wrongly typed members are
// ignored, never read as text or arrays), the commands, and the reply frame.
#include "ConsoleCommand.h"

#include <cstdio>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "AppConfig.h"
#include "FileServer.h"
#include "Runtime.h"
#include "RuntimeHelpers.h"
#include "ScriptingCore.h"
#include "SimulatorWindow.h"
#include "2d/CCSpriteFrameCache.h"
#include "base/BoundedJson.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "platform/CCFileUtils.h"
#include "renderer/CCTextureCache.h"

namespace runtime {

namespace {

// Created by the first instance() call; destroyInstance deletes it and clears it.
ConsoleCommand* s_instance = nullptr;

// The strings of an array member; entries of another type are skipped. False
// when the member is missing or not an array.
bool stringList(const rapidjson::Value& request, const char* name, std::vector<std::string>& out) {
    // Appends to out without clearing it. An array whose entries are all non-strings still returns
    // true, with nothing added.
    auto it = request.FindMember(name);
    if (it == request.MemberEnd() || !it->value.IsArray()) return false;
    for (auto& entry : it->value.GetArray())
        if (entry.IsString()) out.emplace_back(entry.GetString(), entry.GetStringLength());
    return true;
}

// Copies the string into the reply's allocator so the value does not depend on s staying alive.
rapidjson::Value text(const std::string& s, rapidjson::Document::AllocatorType& alloc) {
    return rapidjson::Value(s.data(), rapidjson::SizeType(s.size()), alloc);
}

} // namespace

ConsoleCommand* ConsoleCommand::instance() {
    if (!s_instance) s_instance = new ConsoleCommand();
    return s_instance;
}

void ConsoleCommand::destroyInstance() {
    delete s_instance;
    s_instance = nullptr;
}

// Destroying the command also stops the engine's console.
ConsoleCommand::~ConsoleCommand() { cocos2d::Director::getInstance()->getConsole()->stop(); }

void ConsoleCommand::startServers() {
    cocos2d::Console* console = cocos2d::Director::getInstance()->getConsole();
    // Built once: the command registered under "sendrequest" hands every request to
    // onRequestCommand.
    static cocos2d::Console::Command command = {
        "sendrequest", "send command to runtime.Args[json format]",
        [this](cocos2d::Console::Connection connection, const std::string& args) { onRequestCommand(connection, args); }};
    console->addCommand(command);
    AppConfig* config = AppConfig::getInstance();
    // The bind address must be set before listenOnTCP for the console to listen on the debug
    // address.
    console->setBindAddress(config->getDebugAddress());
    console->listenOnTCP(config->getConsolePort());
    // loadFileTimes also schedules the periodic saving of the table.
    _fileServer = FileServer::instance();
    _fileServer->listenOnPort(config->getUploadPort());
    _fileServer->loadFileTimes();
}

void ConsoleCommand::onRequestCommand(uint64_t connection, const std::string& args) {
    // The request is copied into the lambda because it runs later on the main thread, after the
    // console's string argument may be gone.
    std::string copy = args;
    ConsoleCommand* self = this;
    cocos2d::Director::getInstance()->getScheduler()->performFunctionInCocosThread(
        [copy, self, connection]() { processRuntimeCommand(copy, self, connection); });
}

// Sprite frames and textures are purged only when a GL view exists; cached file lookups are always
// purged. Returns false without running anything when the script host is not running.
bool purgeCachesAndRunScript(const std::string& path) {
    cocos2d::Director* director = cocos2d::Director::getInstance();
    if (director->getOpenGLView()) {
        cocos2d::SpriteFrameCache::getInstance()->removeSpriteFrames();
        if (director->getTextureCache()) director->getTextureCache()->removeAllTextures();
    }
    cocos2d::FileUtils::getInstance()->purgeCachedEntries();
    std::string script = path.empty() ? AppConfig::getInstance()->getEntryFile() : path;
    ScriptingCore* sc = ScriptingCore::getInstance();
    if (!sc->isRunning()) return false;
    JS::RootedObject global(sc->context, sc->globalObject);
    return sc->runScriptFile(script.c_str(), global, sc->context);
}

std::string runtimeCommandReply(const std::string& args, ConsoleCommand* command) {
    // A request nested past the bound is ignored like any text that is not
    // a request; within it, copying "seq" into the reply and writing the
    // reply recurse no deeper than the bound.
    rapidjson::Document request;
    // An empty result is what processRuntimeCommand takes as "send no reply".
    if (!cocos2d::parseBoundedJson(request, args.data(), args.size()) || !request.IsObject()) return "";
    auto cmdIt = request.FindMember("cmd");
    if (cmdIt == request.MemberEnd() || !cmdIt->value.IsString()) return "";
    const std::string cmd(cmdIt->value.GetString(), cmdIt->value.GetStringLength());
    noticeUploads();

    rapidjson::Document reply;
    reply.SetObject();
    auto& alloc = reply.GetAllocator();
    // Every reply carries cmd. "seq" is deep-copied with whatever JSON type it has, so a client
    // can match replies to its requests.
    reply.AddMember("cmd", text(cmd, alloc), alloc);
    auto seqIt = request.FindMember("seq");
    if (seqIt != request.MemberEnd()) reply.AddMember("seq", rapidjson::Value(seqIt->value, alloc), alloc);
    rapidjson::Value body(rapidjson::kObjectType);
    bool hasBody = false;
    // Only shutdownapp and unknown commands leave "code" out of the reply.
    bool hasCode = true;
    int code = 0;

    ScriptingCore* sc = ScriptingCore::getInstance();
    FileServer* server = command && command->fileServer() ? command->fileServer() : FileServer::instance();
    std::vector<std::string> list;
    // Every script name a command takes stays inside the game folder or the
    // upload directory; a command with a refused name runs none of its names
    // and answers code 1 with the refused ones marked 2.
    auto refuseNames = [&](const char* what) {
        bool refused = false;
        for (auto& name : list) {
            std::string refusal = scriptNameRefusal(name, server->getWritePath());
            if (refusal.empty()) continue;
            cocos2d::log("%s: refused the name \"%s\" (%s)", what, name.c_str(), refusal.c_str());
            if (!body.HasMember(name.c_str())) body.AddMember(text(name, alloc), rapidjson::Value(2), alloc);
            refused = true;
        }
        if (refused) {
            hasBody = true;
            code = 1;
        }
        return refused;
    };
    if (cmd == "start-logic") {
        // Code 0 when the boot and entry scripts run, 1 otherwise.
        code = runBootAndEntryScripts() ? 0 : 1;
    } else if (cmd == "clearcompile") {
        // With a non-empty string list only the named scripts are forgotten. A missing list, an
        // empty one, or one with no string entries forgets every compiled script.
        if (stringList(request, "modulefiles", list) && !list.empty()) {
            if (!refuseNames("clearcompile"))
                for (auto& name : list) sc->forgetCompiledScript(name.c_str());
        } else {
            sc->forgetCompiledScripts();
        }
    } else if (cmd == "precompile") {
        // Without a list nothing is compiled and the code stays 0; the same holds when the script
        // host is not running.
        stringList(request, "modulefiles", list);
        if (!refuseNames("precompile") && sc->isRunning()) {
            JS::RootedObject global(sc->context, sc->globalObject);
            for (auto& name : list) sc->compileScriptFile(name.c_str(), global, sc->context);
        }
    } else if (cmd == "reload") {
        // Without a list the entry script is reloaded and the reply has no body. An empty list
        // reloads the entry script once. Each name whose script fails goes in the body with the
        // value 1, using the entry file's name in place of an empty one.
        if (!stringList(request, "modulefiles", list)) {
            purgeCachesAndRunScript("");
        } else if (!refuseNames("reload")) {
            hasBody = true;
            if (list.empty()) list.push_back("");
            for (auto& name : list)
                if (!purgeCachesAndRunScript(name))
                    body.AddMember(text(name.empty() ? AppConfig::getInstance()->getEntryFile() : name, alloc), rapidjson::Value(1),
                                   alloc);
        }
    } else if (cmd == "getversion") {
        hasBody = true;
        body.AddMember("version", rapidjson::Value(devRuntimeVersion(), alloc), alloc);
    } else if (cmd == "getfileinfo") {
        hasBody = true;
        // Body maps each uploaded path to its modification-time text, taken from a snapshot of the
        // server's table.
        for (auto& entry : server->fileTimes()) body.AddMember(text(entry.first, alloc), text(entry.second, alloc), alloc);
    } else if (cmd == "getEntryfile") {
        hasBody = true;
        body.AddMember("entryfile", text(AppConfig::getInstance()->getEntryFile(), alloc), alloc);
    } else if (cmd == "getIP") {
        hasBody = true;
        body.AddMember("IP", text(hostIPv4Address(), alloc), alloc);
    } else if (cmd == "remove") {
        // Body values: 2 for a name refusalOf rejects or one whose removal fails, 1 for a file
        // that is not there. Only a refusal sets code 1. A missing file also loses its file-time
        // entry, while a failed removal keeps it.
        if (stringList(request, "files", list)) {
            hasBody = true;
            std::string root = server->getWritePath();
            for (auto& name : list) {
                // The compiled copy is forgotten before the name is checked, so even a refused
                // name drops its cached script.
                sc->forgetCompiledScript(name.c_str());
                std::string refusal = refusalOf(name);
                if (!refusal.empty()) {
                    cocos2d::log("remove: refused the name \"%s\" (%s)", name.c_str(), refusal.c_str());
                    code = 1;
                    if (!body.HasMember(name.c_str())) body.AddMember(text(name, alloc), rapidjson::Value(2), alloc);
                    continue;
                }
                if (!cocos2d::FileUtils::getInstance()->isFileExist(root + name)) {
                    if (!body.HasMember(name.c_str())) body.AddMember(text(name, alloc), rapidjson::Value(1), alloc);
                    server->forgetFileTime(name);
                    continue;
                }
                if (removeUnder(root, name) != 0) {
                    if (!body.HasMember(name.c_str())) body.AddMember(text(name, alloc), rapidjson::Value(2), alloc);
                    continue;
                }
                server->forgetFileTime(name);
            }
        }
    } else if (cmd == "shutdownapp") {
        closeSimulatorWindow();
        hasCode = false;
    } else if (cmd == "getplatform") {
        hasBody = true;
        body.AddMember("platform", "WIN32", alloc);
    } else if (cmd == "usewritablepath") {
        // Nothing to do: the upload directory is always in the writable path.
    } else {
        // An unknown cmd still gets a reply with cmd and any seq, but no code.
        hasCode = false;
    }
    // AddMember moves body into the reply, so it is added only at the end.
    if (hasBody) reply.AddMember("body", body, alloc);
    if (hasCode) reply.AddMember("code", code, alloc);

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    reply.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

void processRuntimeCommand(const std::string& args, ConsoleCommand* command, uint64_t connection) {
    std::string json = runtimeCommandReply(args, command);
    if (json.empty()) return;
    char head[32];
    // Frame header: byte 0x01, the reply's byte length in decimal, then ':'; a 27-byte reply gets
    // a 4-byte header ending in "27:".
    int n = snprintf(head, sizeof head, "\x01%d:", int(json.size()));
    std::string frame(head, size_t(n));
    frame += json;
    cocos2d::Director::getInstance()->getConsole()->send(connection, frame);
}

} // namespace runtime
