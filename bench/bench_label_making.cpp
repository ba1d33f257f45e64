// Labels as a game's script makes and feeds them, in a window as the program
// runs them (its heap settings included): a scene of many short labels
// ("Item 123", SHORT of each kind: system font, TrueType, TrueType with an
// outline, made 1 500 at a time), its peak resident memory, the time to make
// each kind's labels and the frame that first draws them; what one label
// costs to make, for each kind a game uses (cc.LabelTTF, cc.Label, ccui.Text,
// cc.LabelBMFont, ccui.TextField, a rich text line), in a font and size
// already in use and in a new one; then a log that grows, a ccui.Text in a
// ccui.ScrollView anchored at its bottom getting a line a stroke (setString
// of the whole text, then setInnerContainerSize), timed with its frame at
// 2 500 to 20 000 lines, and a wrapped chat label appended every frame at
// 2 500 to 20 000 lines; and the script-string conversion alone (setString
// of a 1.5 M-character text that did not change). Needs an X display: run it
// as
//     xvfb-run -a -s "-screen 0 1280x800x24" build/bench/bench_label_making
// Nothing here is a test.
#include <GL/glew.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_args.h"
#include "bench_figures.h"
#include "bench_vm.h"
#include "bench_window.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"

using namespace cocos2d;

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) { return std::chrono::duration<double, std::milli>(Clock::now() - t0).count(); }

// Milliseconds of a script, or -1 when it throws.
double scriptMs(ScriptingCore* sc, const std::string& code) {
    auto t0 = Clock::now();
    if (!bench_eval(sc, code)) return -1;
    return msSince(t0);
}

// One frame of the director, GL finished; its time in ms.
double frame(Director* director) {
    glFinish();
    auto t0 = Clock::now();
    director->mainLoop();
    glFinish();
    return msSince(t0);
}

// The kinds of label a game makes, each as one expression of `text`, `i`
// (the label's number) and `size`.
struct Kind {
    const char* name;
    const char* make;
};

const Kind kKinds[] = {
    {"cc.LabelTTF.create", "cc.LabelTTF.create(text, 'Arial', size)"},
    {"cc.Label.createWithSystemFont", "cc.Label.createWithSystemFont(text, 'Arial', size)"},
    {"ccui.Text.create", "ccui.Text.create(text, 'Arial', size)"},
    {"cc.LabelBMFont.create", "cc.LabelBMFont.create('0123456789', __fnt)"},
    {"ccui.TextField.create", "ccui.TextField.create(text, 'Arial', size)"},
    {"a rich text line", "(function () { var r = new ccui.RichText(); r.pushBackElement("
                         "ccui.RichElementText.create(1, { r: 255, g: 0, b: 0, a: 255 }, 255, text, 'Arial', size));"
                         " r.formatText(); return r; })()"},
};

// The kinds of a scene of short labels, each as statements making `l` of
// `text`.
const Kind kShortKinds[] = {
    {"system font", "var l = cc.Label.createWithSystemFont(text, 'Arial', 16);"},
    {"TrueType", "var l = cc.Label.prototype.createWithTTF(__ttf, text);"},
    {"TrueType with an outline", "var l = cc.Label.prototype.createWithTTF(__ttf, text);"
                                 " l.enableOutline({ r: 0, g: 0, b: 0, a: 255 }, 2);"},
};

// `perKind` labels of each short kind ("Item 0", "Item 1", ...) added to one
// scene in batches of at most 1 500 (a script call each), spread over the
// window so that every one is drawn: the time to make each kind's labels and
// the frame that first draws them and what each adds to the resident
// memory, then the frames of the whole scene, and the resident memory at its
// peak (the process's, from just before the labels) and per label, before
// and after a full collection.
void shortLabelsCase(ScriptingCore* sc, Director* director, const std::string& ttf, int perKind, int frames) {
    bench_eval(sc, "__ttf = { fontFilePath: '" + ttf + "', fontSize: 16, glyphs: 0, customGlyphs: '',"
                   " distanceFieldEnable: false };"
                   " __short = { scene: new cc.Scene(), n: 0 }; cc.Director.getInstance().replaceScene(__short.scene);");
    for (int i = 0; i < 3; ++i) frame(director);
    bench::resetPeak();
    const long before = bench::residentNowKiB();
    const int batch = std::min(perKind, 1500);
    printf("%d short labels ('Item 123') of each kind on one scene, made %d at a time (TrueType: %s):\n", perKind,
           batch, ttf.c_str());
    auto grownMiB = [](long& from) {
        const long now = bench::residentNowKiB();
        const double grown = double(now - from) / 1024;
        from = now;
        return grown;
    };
    long resident = before;
    for (const Kind& kind : kShortKinds) {
        double making = 0;
        for (int made = 0; made < perKind; made += batch) {
            const int n = std::min(batch, perKind - made);
            making += scriptMs(sc, "(function () { var s = __short; for (var k = 0; k < " + std::to_string(n) +
                                       "; ++k, ++s.n) { var text = 'Item ' + s.n; " + kind.make +
                                       " l.setPosition(30 + (s.n % 59) * 16, 8 + ((s.n / 59 | 0) % 39) * 16);"
                                       " s.scene.addChild(l); } })()");
        }
        const double made = grownMiB(resident);
        const double first = frame(director);
        printf("  %-26s %d made in %7.2f ms (%+6.1f MiB resident), their first frame %7.2f ms (%+6.1f MiB)\n",
               kind.name, perKind, making, made, first, grownMiB(resident));
    }
    bench::Figures f;
    for (int i = 0; i < frames; ++i) f.add(frame(director));
    const long peak = bench::peakKiB(), now = bench::residentNowKiB();
    // What the labels hold, the script's garbage apart (when the collector
    // runs decides much of the peak).
    bench_collect(sc);
    const long held = bench::residentNowKiB();
    const int labels = perKind * int(sizeof(kShortKinds) / sizeof(kShortKinds[0]));
    printf("  then a frame of all %d: %7.2f ms (median of %d; min %.2f)\n", labels, f.median(), frames, f.min());
    printf("  peak resident %7.1f MiB (%.1f MiB above the %.1f MiB before them); resident after them %.2f KiB a "
           "label, %.2f KiB after a full collection\n",
           double(peak) / 1024, double(peak - before) / 1024, double(before) / 1024, double(now - before) / labels,
           double(held - before) / labels);
    bench_eval(sc, "__short = null; cc.Director.getInstance().replaceScene(new cc.Scene());");
    for (int i = 0; i < 3; ++i) frame(director);
}

void makingCase(ScriptingCore* sc, Director* director, const Kind& kind, int count) {
    // Made on a running scene and kept, as a menu or a score list keeps them.
    std::string loop = "(function () { var text = 'stroke 12: 340 points, red', size = __size;"
                       " var keep = __kept; for (var i = 0; i < " + std::to_string(count) + "; ++i) keep.push(" +
                       kind.make + "); })()";
    // One of its kind in the font and size first: the rest share its font.
    bench_eval(sc, "__kept = []; __size = 13; __first = (function () { var text = 'stroke', size = 13; return " +
                       std::string(kind.make) + "; })();");
    frame(director);
    bench::Figures rounds;
    for (int r = 0; r < 5; ++r) {
        rounds.add(scriptMs(sc, loop) / count);
        bench_eval(sc, "__kept = []");
        frame(director);
    }
    // A size no label has used yet: its first label opens the font at it.
    static int freshSize = 40;
    double fresh = scriptMs(sc, "(function () { var text = 'stroke 12: 340 points, red', size = " +
                                    std::to_string(freshSize++) + "; return " + kind.make + "; })()");
    printf("  %-30s %7.3f ms a label (median of 5 rounds of %d; min %.3f), the first of a new size %6.2f ms\n",
           kind.name, rounds.median(), count, rounds.min(), fresh);
    bench_eval(sc, "__kept = []; __first = null;");
}

// A log of `lines` lines in a scroll view, then one line more a stroke:
// the stroke's own time and its frame's.
void logCase(ScriptingCore* sc, Director* director, int lines, int strokes) {
    std::string setup =
        "(function () { var scene = new cc.Scene(); var sv = new ccui.ScrollView();"
        " sv.setContentSize(__size2(900, 600)); sv.setDirection(1);"
        " var log = ccui.Text.create('', 'Arial', 14); log.setAnchorPoint(__pt(0, 0)); log.setPosition(__pt(0, 0));"
        " sv.addChild(log); scene.addChild(sv);"
        " var lines = []; for (var i = 0; i < " + std::to_string(lines) + "; ++i)"
        "   lines.push('stroke ' + i + ': 340 points, red');"
        " __log = { sv: sv, text: lines.join('\\n'), label: log, n: " + std::to_string(lines) + " };"
        " log.setString(__log.text); sv.setInnerContainerSize(__size2(900, Math.max(600, log.getContentSize().height)));"
        " cc.Director.getInstance().replaceScene(scene); })()";
    if (!bench_eval(sc, setup)) return;
    for (int i = 0; i < 3; ++i) frame(director);
    const std::string stroke =
        "(function () { var l = __log; l.text += '\\nstroke ' + (l.n++) + ': 340 points, red';"
        " l.label.setString(l.text);"
        " l.sv.setInnerContainerSize(__size2(900, Math.max(600, l.label.getContentSize().height))); })()";
    bench::Figures alone, withFrame;
    for (int i = 0; i < strokes; ++i) {
        glFinish();
        auto t0 = Clock::now();
        double s = scriptMs(sc, stroke);
        director->mainLoop();
        glFinish();
        alone.add(s);
        withFrame.add(msSince(t0));
    }
    printf("  log of %6d lines in a scroll view: a stroke %6.2f ms, with its frame %6.2f ms (medians of %d)\n", lines,
           alone.median(), withFrame.median(), strokes);
}

// A wrapped chat label of `lines` lines appended every frame (the append in
// the frame, from the scene's update).
void chatCase(ScriptingCore* sc, Director* director, int lines, int frames) {
    std::string setup =
        "(function () { var scene = new cc.Scene();"
        " var chat = cc.Label.createWithSystemFont('', 'Arial', 14); chat.setDimensions(600, 0);"
        " chat.setAnchorPoint(__pt(0, 0)); chat.setPosition(__pt(10, 10)); scene.addChild(chat);"
        " var lines = []; for (var i = 0; i < " + std::to_string(lines) + "; ++i)"
        "   lines.push('player ' + (i % 7) + ': message number ' + i + ' of the chat, long enough to wrap around');"
        " __chat = { label: chat, text: lines.join('\\n'), n: " + std::to_string(lines) + " };"
        " chat.setString(__chat.text);"
        " scene.update = function () { var c = __chat; c.text += '\\nplayer 1: message number ' + (c.n++);"
        "   c.label.setString(c.text); };"
        " scene.scheduleUpdate();"
        " cc.Director.getInstance().replaceScene(scene); })()";
    if (!bench_eval(sc, setup)) return;
    for (int i = 0; i < 3; ++i) frame(director);
    bench::Figures f;
    for (int i = 0; i < frames; ++i) f.add(frame(director));
    printf("  chat label of %6d wrapped lines appended every frame: %6.2f ms a frame (median of %d; min %.2f)\n",
           lines, f.median(), frames, f.min());
}

// setString of a long text the label has already: the conversion of the
// script string is what is left.
void sameTextCase(ScriptingCore* sc, int characters, int runs) {
    bench_eval(sc, "__same = ccui.Text.create('', 'Arial', 14); __sameText = ''; while (__sameText.length < " +
                       std::to_string(characters) + ") __sameText += 'stroke 12: 340 points, red\\n';"
                       " __same.setString(__sameText);");
    bench::Figures f;
    for (int i = 0; i < runs; ++i) f.add(scriptMs(sc, "__same.setString(__sameText)"));
    bench_eval(sc, "__same = null; __sameText = null;");
    printf("  setString of the same %d characters again: %6.2f ms (median of %d; min %.2f)\n", characters, f.median(),
           runs, f.min());
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"COUNT", "labels of each kind made a round", 200},
                                          {"FRAMES", "frames or strokes timed per log case", 30},
                                          {"SHORT", "short labels of each kind on the scene of them", 3000}};
    int status = bench::parseArgs(argc, argv, "bench_label_making",
                                  "Prints what a label costs to make, and what a growing log costs a line and a "
                                  "frame (needs an X display, e.g. under xvfb-run).",
                                  numbers);
    if (status >= 0) return status;
    const int count = int(numbers[0].value), frames = int(numbers[1].value), shortLabels = int(numbers[2].value);
    LogSink previous = setLogSink([](const std::string&) {});

    Director* director = bench::openWindow("bench_label_making");
    if (!director) return 1;
    ScriptingCore* sc = start_bench_vm();
    if (!sc) return 1;
    // The tests' bitmap font, beside this source.
    std::string here = __FILE__;
    std::string fnt = here.substr(0, here.find_last_of('/') + 1) + "../tests/js/labels/fixtures/digits.fnt";
    // The VM runs no boot script: the few helpers the cases use.
    bench_eval(sc, "__size2 = function (width, height) { return { width: width, height: height }; };"
                   "__pt = function (x, y) { return { x: x, y: y }; };");
    bench_eval(sc, "__fnt = '" + fnt + "'; (function () { var s = new cc.Scene();"
                   " cc.Director.getInstance().runWithScene(s); })()");
    frame(director);
    printf("bench_label_making: 960x640 window (GL: %s)\n", bench::glRenderer());
    // First, while the process holds little else: its peak is theirs.
    shortLabelsCase(sc, director, "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", shortLabels, frames);
    printf("making labels of 'stroke 12: 340 points, red' in Arial at 13 px, kept on a running scene:\n");
    for (const Kind& kind : kKinds) makingCase(sc, director, kind, count);
    printf("a growing log:\n");
    for (int lines : {2500, 10000, 20000}) logCase(sc, director, lines, frames);
    for (int lines : {2500, 10000, 20000}) chatCase(sc, director, lines, frames);
    sameTextCase(sc, 1500000, 10);
    setLogSink(previous);
    return 0;
}
