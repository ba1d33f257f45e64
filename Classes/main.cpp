// The process entry: finds the game (the folder given on the command line, or
// the current directory), gives it its own writable directory, and runs it
// until its window closes.
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "AppConfig.h"
#include "AppDelegate.h"
#include "js_watchdog.h"
#include "lv_game_folder.h"
#include "platform/lv_platform.h"
#include "runtime/Runtime.h"
#include "runtime/SimulatorWindow.h"

namespace {

void printUsage(FILE* out) {
    fprintf(out,
            "usage: lumiverk [GAME_DIR]\n"
            "Runs the game in GAME_DIR (default: the current directory): its %s, then its\n"
            "entry script (%s unless config.json names another).\n"
            "\n"
            "  -h, --help   show this text and exit\n"
            "  --dev        development mode: the upload server, the console command\n"
            "               \"sendrequest\" and the script debugger listen on 127.0.0.1 (ports\n"
            "               and address from config.json), and a waiting screen starts the\n"
            "               game; config.json's init_cfg.devRuntime true asks for it too\n"
            "  --script-time-limit SECONDS\n"
            "               stop any one call into script that runs longer (its place is\n"
            "               reported like an error); config.json's init_cfg.scriptTimeLimit\n"
            "               sets it too\n"
            "\n"
            "Script errors are written to standard error as \"file:line: message\" with the\n"
            "script stack; the engine's log (console.log) goes there too.\n"
            "SIGINT, SIGTERM, SIGHUP (the terminal closed) and closing the window end the\n"
            "game, stopping a script that is still running (\"file:line: script stopped:\n"
            "SIGTERM\"); the game's exit handlers still run and its saves are kept.\n"
            "Under nohup a hang-up is ignored.\n"
            "\n"
            "Environment:\n"
            "  LV_WRITABLE_PATH  the game's writable directory (local storage, saves)\n"
            "  XDG_DATA_HOME     otherwise the writable directory is\n"
            "                    $XDG_DATA_HOME/lumiverk/<game>/ (default ~/.local/share/lumiverk/<game>/),\n"
            "                    <game> being the name in config.json or the game folder's name\n",
            lv::kBootScript, AppConfig::kDefaultEntryFile);
}

} // namespace

int main(int argc, char** argv) {
    // Standard output is fully buffered when it is not a terminal: lines
    // the libraries print there (the physics library's banner) would come
    // out at exit, after everything written to standard error.
    setvbuf(stdout, nullptr, _IOLBF, 0);
    std::string gameDir = ".";
    bool haveDir = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "-h" || a == "--help") {
            printUsage(stdout);
            return 0;
        }
        if (a == "--dev") {
            runtime::requestDevelopmentMode();
            continue;
        }
        if (a == "--script-time-limit") {
            char* end = nullptr;
            double seconds = i + 1 < argc ? strtod(argv[i + 1], &end) : 0;
            if (i + 1 >= argc || end == argv[i + 1] || *end || !(seconds > 0) || seconds > 1e6) {
                fprintf(stderr, "lumiverk: --script-time-limit needs a number of seconds above 0\n");
                return 2;
            }
            jsb::ScriptWatchdog::instance().setCallTimeLimit(seconds);
            ++i;
            continue;
        }
        if (a == "--") {
            if (i + 1 < argc && !haveDir) {
                gameDir = argv[++i];
                haveDir = true;
            }
            if (i + 1 < argc) {
                fprintf(stderr, "lumiverk: unexpected argument \"%s\" (one game folder at most)\n", argv[i + 1]);
                return 2;
            }
            break;
        }
        if (a.size() > 1 && a[0] == '-') {
            fprintf(stderr, "lumiverk: unknown option \"%s\" (see lumiverk --help)\n", a.c_str());
            return 2;
        }
        if (haveDir) {
            fprintf(stderr, "lumiverk: unexpected argument \"%s\" (one game folder at most)\n", a.c_str());
            return 2;
        }
        gameDir = a;
        haveDir = true;
    }

    char startDir[PATH_MAX];
    if (getcwd(startDir, sizeof startDir)) runtime::rememberLaunchDirectory(startDir);
    // The game folder is the working directory: the engine finds the game's
    // scripts and resources there, and so do the game's relative paths.
    if (chdir(gameDir.c_str()) != 0) {
        fprintf(stderr, "lumiverk: cannot enter the game folder %s: %s\n", gameDir.c_str(), strerror(errno));
        return 1;
    }
    char cwd[PATH_MAX];
    std::string gameFolder = getcwd(cwd, sizeof cwd) ? cwd : gameDir;

    std::string entry = AppConfig::getInstance()->getEntryFile();
    if (!lv::scriptFileExists(lv::kBootScript) && !lv::scriptFileExists(entry)) {
        fprintf(stderr, "lumiverk: no game in %s (neither %s nor %s found; see lumiverk --help)\n",
                gameFolder.c_str(), lv::kBootScript, entry.c_str());
        AppConfig::destroyInstance();
        return 1;
    }
    lv::chooseGameWritablePath(gameFolder);

    // The display's connection is a socket too: a write to it after the X
    // server went away must reach Xlib's error handler (one line, status 1),
    // not end the program with SIGPIPE.
    lv::platform::startSockets();
    // Interrupt and termination end the game like closing its window.
    lv::platform::installQuitSignals();
    // A signal that comes while a script holds the loop up stops the script.
    jsb::ScriptWatchdog::instance();
    lv::platform::setQuitSignalListener(&jsb::ScriptWatchdog::noteQuitSignal);
    int exitCode;
    {
        AppDelegate app;
        exitCode = cocos2d::Application::getInstance()->run();
    }
    return exitCode;
}
