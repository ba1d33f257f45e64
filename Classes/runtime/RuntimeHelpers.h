#pragma once
// Helpers the development runtime's parts share: its version, the host's
// address, the executable's directory, whole-buffer socket transfers, string
// replacement, the TCP listener of its servers, and the test that keeps an
// uploaded or removed name inside the upload directory.
#include <cstddef>
#include <cstdint>
#include <string>

namespace runtime {

// The development runtime's version text ("1.6").
const char* devRuntimeVersion();

// The dotted IPv4 address the host's name resolves to; empty when it does not.
std::string hostIPv4Address();

// The directory of the running executable, without a trailing "/"; empty
// when it cannot be read.
std::string executableDirectory();

// Receive or send exactly n bytes on a blocking socket. False when the peer
// closed the connection or the socket failed (interrupted calls are retried);
// the bytes transferred before the failure are not reported as data.
bool recvExactly(int socket, void* buffer, size_t n);
bool sendExactly(int socket, const void* data, size_t n);

// Replaces every occurrence of from by to, in place; returns the text.
std::string& replaceAllInString(std::string& text, const std::string& from, const std::string& to);

// Opens a listening TCP socket (IPv4) on the address and port; the address
// "0.0.0.0" or empty means every interface. Logs "Console: listening on  %s : %d"
// on success. Returns the socket, or -1 after logging the failure.
int listenTCP(const std::string& address, int port, int backlog);
// The port a listening socket is bound to (0 when unknown).
int boundPort(int socket);
// The peer of an accepted socket as "address:port".
std::string peerName(int socket);

// The most components (folders and the file's name) a name may have.
constexpr size_t kMaxPathLevels = 32;

// Why a name that should stay inside the upload directory is refused: empty,
// absolute, with a NUL, a backslash or a ".." component, deeper than
// kMaxPathLevels, or a final component that names no file. Empty when the
// name is acceptable.
std::string refusalOf(const std::string& name);

// Why a script name a console command takes (reload, precompile,
// clearcompile) is refused: refusalOf's reasons, or a file that the search
// path finds outside the game folder and the upload directory (a link
// leading out). Empty when the name is acceptable.
std::string scriptNameRefusal(const std::string& name, const std::string& uploadDir);

// Opens the file at name under the directory root, refusing any component
// that is a symbolic link and any name refusalOf rejects (errno EACCES).
// createDirs makes missing directories on the way. flags are open(2) flags
// for the file itself (O_NOFOLLOW is added). Returns the descriptor or -1
// with errno set.
int openUnder(const std::string& root, const std::string& name, int flags, bool createDirs);
// Removes the file at name under root the same careful way; 0 or -1 with errno.
int removeUnder(const std::string& root, const std::string& name);

} // namespace runtime
