// Long texts on screen: what an unchanged label costs a frame when its text
// is 1 MB of 170 000 short lines, one line of 1 MB, or 50 000 lines, and
// what a ccui.TextField with no maximum length does with a paste of
// 1 000 000 characters: the paste's own frame, the frames after it while the
// field holds the text, and 100 one-character keys typed after it (each key
// in a frame of its own), then 100 Backspaces; and a paste of the most the
// clipboard gives (kMostPastedBytes) and one of 8 MiB, past it: the longest
// frame and the memory each takes (and what the field's label keeps for the
// text, with its room to grow). A frame is the director's
// whole loop iteration, finished with glFinish. The labels are in the
// default font at 20 px in a 960x640 window, at its top left. Needs an X
// display: run it as
//     xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_long_text
// Nothing here is a test.
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_args.h"
#include "bench_window.h"
#include "bench_figures.h"
#include "2d/CCLabel.h"
#include "2d/CCScene.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCIMEDelegate.h"
#include "platform/desktop/CCGLViewImpl.h"
#include "platform/lv_display.h"
#include "renderer/CCRenderer.h"
#include "ui/UITextField.h"

using namespace cocos2d;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// One frame of the director, GL finished; its time in ms.
double frame(Director* director, const std::function<void()>& before = nullptr) {
    glFinish();
    auto t0 = Clock::now();
    if (before) before();
    director->mainLoop();
    glFinish();
    return msSince(t0);
}

// Words of letters and digits with spaces, cut to `bytes`; a line feed
// after every `perLine` bytes when that is not 0.
std::string textOf(size_t bytes, size_t perLine) {
    std::string text;
    text.reserve(bytes);
    for (long i = 0; text.size() < bytes; ++i) {
        std::string word = "w" + std::to_string(i % 997) + ' ';
        for (char ch : word) {
            if (text.size() >= bytes) break;
            text += (perLine && text.size() % perLine == perLine - 1) ? '\n' : ch;
        }
    }
    return text;
}

Scene* freshScene(Director* director) {
    Scene* scene = Scene::create();
    bench::showScene(director, scene, 0);
    return scene;
}

void labelCase(Director* director, const char* name, const std::string& text, int frames) {
    Scene* scene = freshScene(director);
    const Size win = director->getWinSize();
    Label* label = Label::createWithSystemFont("", "Arial", 20);
    label->setAnchorPoint(Vec2(0, 1));
    label->setPosition(Vec2(0, win.height));
    scene->addChild(label);
    frame(director);  // the scene change
    auto t0 = Clock::now();
    label->setString(text);
    double set = msSince(t0);
    double first = frame(director);
    bench::Figures f;
    for (int i = 0; i < frames; ++i) f.add(frame(director));
    printf("  %-24s setString %8.1f ms, first frame %8.1f ms, then %8.2f ms/frame (median of %d; min %.2f)\n", name,
           set, first, f.median(), frames, f.min());
}

void pasteCase(Director* director, int frames) {
    Scene* scene = freshScene(director);
    const Size win = director->getWinSize();
    ui::TextField* field = ui::TextField::create("type here", "Arial", 20);
    field->setPosition(Vec2(win.width / 2, win.height / 2));
    scene->addChild(field);
    frame(director);
    field->attachWithIME();
    IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
    const std::string paste = textOf(1000000, 0);
    double pasteOnly = 0;
    double pasteFrame = frame(director, [&] {
        auto t0 = Clock::now();
        ime->dispatchInsertText(paste.data(), paste.size());
        pasteOnly = msSince(t0);
    });
    bench::Figures after;
    for (int i = 0; i < frames; ++i) after.add(frame(director));
    double keys = 0, keysOnly = 0;
    auto timed = [](double* sum, const std::function<void()>& work) {
        return [sum, work] {
            auto t0 = Clock::now();
            work();
            *sum += msSince(t0);
        };
    };
    for (int i = 0; i < 100; ++i)
        keys += frame(director, timed(&keysOnly, [&] { ime->dispatchInsertText("k", 1); }));
    double backspaces = 0, backspacesOnly = 0;
    for (int i = 0; i < 100; ++i)
        backspaces += frame(director, timed(&backspacesOnly, [&] { ime->dispatchDeleteBackward(); }));
    printf("  paste of %zu characters into a ccui.TextField (it holds %d):\n", paste.size(), field->getStringLength());
    printf("    the paste's frame %8.1f ms (the paste itself %.1f ms, the field laying its text out)\n", pasteFrame,
           pasteOnly);
    printf("    frames after it   %8.2f ms median (%.1f frames a second), %.2f ms worst of %d\n", after.median(),
           1000.0 / after.median(), *std::max_element(after.samples.begin(), after.samples.end()), frames);
    printf("    100 keys          %8.1f ms in all (a frame each; the keys themselves %.1f ms)\n", keys, keysOnly);
    printf("    100 Backspaces    %8.1f ms in all (a frame each; the keys themselves %.1f ms)\n", backspaces,
           backspacesOnly);
}

// A paste as big as the clipboard's owners hand over: `bytes` of words into
// an empty ccui.TextField, in a frame of its own, then `frames` frames. The
// longest frame from the paste's on, and the resident memory at its peak and
// after, above what the game held just before.
void bigPasteCase(Director* director, size_t bytes, int frames) {
    Scene* scene = freshScene(director);
    const Size win = director->getWinSize();
    ui::TextField* field = ui::TextField::create("type here", "Arial", 20);
    field->setPosition(Vec2(win.width / 2, win.height / 2));
    scene->addChild(field);
    for (int i = 0; i < 3; ++i) frame(director);
    field->attachWithIME();
    IMEDispatcher* ime = IMEDispatcher::sharedDispatcher();
    std::string paste = textOf(bytes, 0);
    frame(director);
    bench::resetPeak();
    const long idle = bench::residentNowKiB();
    double pasteOnly = 0;
    double longest = frame(director, [&] {
        auto t0 = Clock::now();
        ime->dispatchInsertText(paste.data(), paste.size());
        pasteOnly = msSince(t0);
    });
    const double first = longest;
    for (int i = 0; i < frames; ++i) longest = std::max(longest, frame(director));
    const long peak = bench::peakKiB();
    const long after = bench::residentNowKiB();
    printf("  paste of %5.1f MiB into a ccui.TextField (it holds %d characters):\n", double(bytes) / (1 << 20),
           field->getStringLength());
    printf("    the paste's frame %8.1f ms (the insert itself %.1f ms); longest frame %.1f ms of %d after\n", first,
           pasteOnly, longest, frames);
    printf("    resident memory above before the paste: %6.1f MiB at the peak, %6.1f MiB after (the text given "
           "was %.1f MiB)\n",
           double(peak - idle) / 1024, double(after - idle) / 1024, double(bytes) / (1 << 20));
    // Its room to grow is reserved, not resident until typed into.
    if (auto* label = dynamic_cast<Label*>(field->getVirtualRenderer()))
        printf("    the field's label keeps %.1f MiB for its text, room for more included\n",
               double(label->textBytes()) / (1 << 20));
    field->didNotSelectSelf();
    field->removeFromParent();
    frame(director);
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"FRAMES", "frames timed per case, of which the median is shown", 30}};
    int status = bench::parseArgs(argc, argv, "bench_long_text",
                                  "Prints the frame time of unchanged labels of long texts, and of a 1 000 000-"
                                  "character paste into a text field (needs an X display, e.g. under xvfb-run).",
                                  numbers);
    if (status >= 0) return status;
    const int frames = int(numbers[0].value);
    // Characters the font lacks, and the like, are not the subject here.
    LogSink previous = setLogSink([](const std::string&) {});

    Director* director = bench::openWindow("bench_long_text");
    if (!director) return 1;
    printf("bench_long_text: labels in the default font at 20 px, 960x640 window\n");
    printf("  (GL: %s)\n", bench::glRenderer());
    labelCase(director, "1 MB, 170 000 lines", textOf(1020000, 6), frames);
    labelCase(director, "1 MB, one line", textOf(1000000, 0), frames);
    labelCase(director, "50 000 lines", textOf(300000, 6), frames);
    pasteCase(director, frames);
    // The clipboard's largest paste (lv_display.h), and one of 8 MiB, which
    // the clipboard refuses (what it would cost).
    bigPasteCase(director, lv::platform::kMostPastedBytes, frames);
    bigPasteCase(director, size_t(8) << 20, frames);
    setLogSink(previous);
    Director::destroyInstance();
    return 0;
}
