// Rich text wrapping: one formatText of a long text element (words of
// letters and digits) at a fixed width, timed over a few runs, for several
// lengths and widths. Prints milliseconds per format (best and median) and
// the lines made: wrapping should grow in step with the text. Nothing here
// is a test.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_args.h"
#include "ui/UIRichText.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace cocos2d;

std::string textOf(long characters) {
    std::string text;
    for (long i = 0; long(text.size()) < characters; ++i) text += "word" + std::to_string(i % 1000) + ' ';
    text.resize(size_t(characters));
    return text;
}

void run(long characters, float width, long runs) {
    ui::RichText* rt = ui::RichText::create();
    rt->retain();
    rt->ignoreContentAdaptWithSize(false);
    rt->setContentSize(Size(width, 100));
    rt->pushBackElement(ui::RichElementText::create(1, Color3B::WHITE, 255, textOf(characters), "Arial", 20));
    std::vector<double> ms;
    for (long r = 0; r < runs; ++r) {
        auto start = Clock::now();
        rt->formatText();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    printf("%7ld characters at %6.0f px: %8.2f ms best, %8.2f ms median, %6ld lines\n", characters, width, ms.front(),
           ms[ms.size() / 2], long(rt->getLineCount()));
    rt->release();
}

} // namespace

int main(int argc, char** argv) {
    std::vector<bench::Number> numbers = {{"RUNS", "formats timed per case", 5}};
    int status = bench::parseArgs(argc, argv, "bench_richtext",
                                  "Times RichText::formatText of long texts wrapped at a width.", numbers);
    if (status >= 0) return status;
    const long runs = numbers[0].value;
    for (long n : {5000L, 20000L, 80000L}) run(n, 200, runs);
    run(5000, 1, runs);
    run(80000, 1, runs);
    return 0;
}
