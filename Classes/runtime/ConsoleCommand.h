#pragma once
// The development runtime's console command "sendrequest": a development
// tool sends a JSON request on the engine's text console; the command runs
// on the main thread and answers on the same connection with 0x01, the
// reply's length and ":", then the compact JSON reply (cmd, seq, body, code).
// Also starts the console and the upload server. Relies on the engine's
// console and scheduler, the script host and RapidJSON.
#include <cstdint>
#include <string>

namespace runtime {

class FileServer;

class ConsoleCommand {
public:
    static ConsoleCommand* instance();
    // Stops the console and forgets the instance.
    static void destroyInstance();

    // Registers "sendrequest", makes the console listen on the console port,
    // starts the upload server on the upload port and loads its file times.
    void startServers();
    // Called on the console's thread: posts the request to the main thread,
    // whose answer goes to the connection that asked (or nowhere once it has
    // gone).
    void onRequestCommand(uint64_t connection, const std::string& args);
    FileServer* fileServer() const { return _fileServer; }

private:
    ConsoleCommand() {}
    ~ConsoleCommand();
    FileServer* _fileServer = nullptr;
};

// Parses, carries out and answers one request (main thread). Requests that
// are not JSON objects with a string "cmd" are ignored without a reply.
void processRuntimeCommand(const std::string& args, ConsoleCommand* command, uint64_t connection);
// The reply text processRuntimeCommand would send for a request, without
// sending it (empty for an ignored request).
std::string runtimeCommandReply(const std::string& args, ConsoleCommand* command);

// Empties the engine's caches and runs one script (the entry script when
// path is empty); the script's success.
bool purgeCachesAndRunScript(const std::string& path);

} // namespace runtime
