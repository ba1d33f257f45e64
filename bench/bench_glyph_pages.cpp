// Glyph pages of a label that never draws (a hidden chat panel, a label used
// to measure text): one label of the default font set to text after text of
// new characters, CHARACTERS distinct ones in all, PER_TEXT a text, at SIZE
// pixels. Prints the most glyph-page memory alive while it ran and what is
// left at the end (pages no label draws from should not pile up), and the
// time per text. Characters the font lacks are measured as its
// missing-glyph box (each still a glyph of its own); their log lines are
// counted, not printed. Nothing here is a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_args.h"
#include "2d/CCFontAtlas.h"
#include "2d/CCLabel.h"
#include "base/CCConsole.h"

namespace {

using namespace cocos2d;

std::string utf8(uint32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

double mib(size_t bytes) { return double(bytes) / 1048576.0; }

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"CHARACTERS", "distinct characters in all", 10000},
                                          {"PER_TEXT", "characters a text", 50},
                                          {"SIZE", "font size in pixels", 100}};
    int status = bench::parseArgs(argc, argv, "bench_glyph_pages",
                                  "Glyph-page memory of a label that never draws, set to text after text.", numbers);
    if (status >= 0) return status;
    const long characters = numbers[0].value, perText = numbers[1].value;
    const float size = float(numbers[2].value);
    long missing = 0;
    LogSink previous = setLogSink([&](const std::string& line) {
        if (line.find("has no glyph for") != std::string::npos) ++missing;
        else fprintf(stderr, "%s\n", line.c_str());
    });

    auto font = FontAtlas::get("", size);
    Label* hidden = Label::createWithSystemFont("", "", size);
    hidden->retain();
    hidden->setVisible(false);
    size_t most = 0;
    long texts = 0;
    // Code points from U+0100 on: no controls, no surrogates below U+D800.
    uint32_t next = 0x100;
    auto start = std::chrono::steady_clock::now();
    for (long done = 0; done < characters; done += perText, ++texts) {
        std::string text;
        for (long k = 0; k < perText && done + k < characters; ++k) text += utf8(next++);
        hidden->setString(text);
        most = std::max(most, font->pageBytes());
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    printf("%ld distinct characters at %.0f px in %ld texts (%ld drawn as the missing-glyph box):\n", characters, size,
           texts, missing);
    printf("  glyph pages alive: at most %.2f MiB, at the end %.2f MiB (%d pages); %.2f ms a text\n", mib(most),
           mib(font->pageBytes()), font->livePages(), ms / double(std::max(1L, texts)));
    hidden->release();
    setLogSink(previous);
    return 0;
}
