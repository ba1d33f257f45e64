#include "platform/CCApplication.h"
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <future>
#include <thread>
#include "base/CCDirector.h"
#include "base/CCConsole.h"
#include "base/CCRefHold.h"
#include "base/lv_threads.h"
#include "platform/CCGLView.h"

extern char** environ;

namespace cocos2d {

Application* Application::sm_pSharedApplication = nullptr;

Application::Application() : _animationInterval(1.0f / 60.0f), _targetPlatform(Platform::OS_WINDOWS) {
    sm_pSharedApplication = this;
}

Application::~Application() {
    if (sm_pSharedApplication == this) sm_pSharedApplication = nullptr;
}

Application* Application::getInstance() { return sm_pSharedApplication; }

void Application::setAnimationInterval(float interval) { _animationInterval = interval; }

namespace {
// The longest the run loop waits on the window between two looks at the
// director (seconds).
constexpr double kLongestWait = 0.25;
} // namespace

int Application::run() {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) return 1;

    Director* director = Director::getInstance();
    director->retain();
    using clock = std::chrono::steady_clock;
    clock::time_point last = clock::now();
    while (!director->isPurged()) {
        RefHold<GLView> view(director->getOpenGLView());
        if (view.get() && view.get()->windowShouldClose()) break;
        double interval = director->getAnimationInterval();
        if (!(interval > 0) || !std::isfinite(interval)) interval = 1.0 / 60;
        clock::time_point now = clock::now();
        std::chrono::duration<double> since = now - last;
        if (since.count() >= interval) {
            // Frames follow a fixed cadence; after a long stall the cadence
            // restarts instead of running a burst of catch-up frames.
            last += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(interval));
            if (now - last > std::chrono::duration<double>(interval)) last = now;
            director->mainLoop();
        } else if (director->isEndPending() || director->isRestartPending()) {
            // Asked for between frames (by an input listener): a long
            // interval must not put it off. The cadence goes on as it was.
            director->mainLoop();
        } else if (view.get()) {
            // The wait is cut into slices: whatever else the loop looks at
            // between frames is looked at a few times a second, whatever
            // the interval.
            view.get()->waitEvents(std::min(interval - since.count(), kLongestWait));
        } else {
            std::this_thread::sleep_for(std::chrono::duration<double>(std::min(interval - since.count(), 0.001)));
        }
    }
    if (!director->isPurged()) {
        director->end();
        director->mainLoop();
    }
    director->release();
    return 0;
}

int Application::runHeadless(int frames) {
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) return 1;
    stepHeadless(frames);
    return 0;
}

void Application::stepHeadless(int frames) {
    Director* director = Director::getInstance();
    director->retain();
    float saved = director->getFixedDeltaTime();
    float step = saved;
    if (step <= 0.0f) {
        step = float(director->getAnimationInterval());
        if (step <= 0.0f) step = 1.0f / 60.0f;
        director->setFixedDeltaTime(step);
    }
    for (int i = 0; i < frames && !director->isPurged(); ++i) director->mainLoop();
    // Leave a value that a frame's code set on its own alone.
    if (director->getFixedDeltaTime() == step) director->setFixedDeltaTime(saved);
    director->release();
}

static std::string languageEnv() {
    const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* n : names) {
        const char* v = getenv(n);
        if (v && *v) return v;
    }
    return "";
}

LanguageType Application::getCurrentLanguage() {
    std::string code = getCurrentLanguageCode();
    static const struct { const char* code; LanguageType type; } table[] = {
        {"zh", LanguageType::CHINESE}, {"fr", LanguageType::FRENCH}, {"it", LanguageType::ITALIAN},
        {"de", LanguageType::GERMAN}, {"es", LanguageType::SPANISH}, {"nl", LanguageType::DUTCH},
        {"ru", LanguageType::RUSSIAN}, {"ko", LanguageType::KOREAN}, {"ja", LanguageType::JAPANESE},
        {"hu", LanguageType::HUNGARIAN}, {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
        {"nb", LanguageType::NORWEGIAN}, {"no", LanguageType::NORWEGIAN}, {"pl", LanguageType::POLISH},
        {"tr", LanguageType::TURKISH}, {"uk", LanguageType::UKRAINIAN}, {"ro", LanguageType::ROMANIAN},
        {"bg", LanguageType::BULGARIAN},
    };
    for (auto& e : table)
        if (code == e.code) return e.type;
    return LanguageType::ENGLISH;
}

const char* Application::getCurrentLanguageCode() {
    static char code[3] = "en";
    std::string env = languageEnv();
    if (env.size() >= 2 && isalpha(static_cast<unsigned char>(env[0])) && isalpha(static_cast<unsigned char>(env[1]))) {
        code[0] = char(tolower(static_cast<unsigned char>(env[0])));
        code[1] = char(tolower(static_cast<unsigned char>(env[1])));
    } else {
        code[0] = 'e';
        code[1] = 'n';
    }
    code[2] = 0;
    return code;
}

std::string Application::getVersion() {
#ifdef LV_VERSION
    return LV_VERSION;
#else
    return "";
#endif
}

bool Application::openURL(const std::string& url) {
    // Web addresses only, handed to the desktop's opener without a shell.
    if (url.compare(0, 7, "http://") != 0 && url.compare(0, 8, "https://") != 0) return false;
    // The opener is reaped in the background so no zombie is left: the
    // thread that waits for it is made first, so that when none can be made
    // nothing is started.
    std::promise<pid_t> opener;
    std::thread reaper;
    std::string why;
    if (!startThread(&reaper, &why, [](std::future<pid_t> child) {
            pid_t pid = child.get();
            int status;
            if (pid > 0) waitpid(pid, &status, 0);
        }, opener.get_future())) {
        log("Application: \"%s\" is not opened (the thread that waits for its opener cannot start: %s)", url.c_str(),
            why.c_str());
        return false;
    }
    reaper.detach();
    pid_t pid;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    bool spawned = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) == 0;
    opener.set_value(spawned ? pid : -1);
    return spawned;
}

void Application::setResourceRootPath(const std::string& rootResDir) {
    _resourceRootPath = rootResDir;
    if (!_resourceRootPath.empty() && _resourceRootPath.back() != '/') _resourceRootPath += '/';
}

} // namespace cocos2d
