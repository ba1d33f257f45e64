// What the log says of a sound file the engine cannot play: a name that is a
// folder or a FIFO is said to be no regular file (not "not found"), and a
// damaged MP3 is named in one line of the engine's, with nothing from the
// decoding library on standard error.
#include "audio/SimpleAudioEngine.h"
#include "base/CCConsole.h"
#include "platform/CCFileUtils.h"

#include "audio_test_support.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

using CocosDenshion::SimpleAudioEngine;

namespace {

// The log lines and the bytes written to standard error while `fn` runs.
struct Captured {
    std::vector<std::string> log;
    std::string stderrText;
};

template <class Fn>
Captured capture(Fn fn) {
    Captured out;
    auto previous = cocos2d::setLogSink([&](const std::string& line) { out.log.push_back(line); });
    std::string errPath = testing::TempDir() + std::to_string(getpid()) + "_stderr.txt";
    fflush(stderr);
    int saved = dup(2);
    int file = open(errPath.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    dup2(file, 2);
    close(file);
    fn();
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    cocos2d::setLogSink(previous);
    std::ifstream in(errPath, std::ios::binary);
    out.stderrText.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    unlink(errPath.c_str());
    return out;
}

std::string uniquePath(const char* name) { return testing::TempDir() + std::to_string(getpid()) + "_" + name; }

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// MPEG audio frame headers followed by noise, as a damaged download might
// hold them, or one header and nothing a decoder can follow.
std::string damagedMp3(bool framesAfterHeaders) {
    std::mt19937 random(7);
    std::string bytes;
    if (framesAfterHeaders) {
        for (int frame = 0; frame < 30; ++frame) {
            bytes += std::string("\xff\xfb\x90\x64", 4);
            for (int i = 0; i < 413; ++i) bytes += char(random() & 0xff);
        }
    } else {
        bytes += std::string("\xff\xfb\x90\x64", 4) + std::string(100, '\0');
        for (int i = 0; i < 50; ++i) bytes += std::string("\xff\xf3junkjunk", 10);
    }
    return bytes;
}

struct AudioFileMessages : testing::Test {
    SimpleAudioEngine* audio{nullptr};
    void SetUp() override { audio = SimpleAudioEngine::getInstance(); }
    void TearDown() override { SimpleAudioEngine::end(); }
};

TEST_F(AudioFileMessages, ANameThatIsNoRegularFileIsSaidToBeSo) {
    const std::string folder = uniquePath("folder.wav");
    const std::string fifo = uniquePath("pipe.ogg");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string folderName = std::to_string(getpid()) + "_folder.wav";
    cocos2d::FileUtils::getInstance()->addSearchPath(testing::TempDir());
    struct Row {
        const char* what;
        std::string asked;
        std::string line;
    };
    const Row rows[] = {
        {"a folder by its full path", folder, "sound \"" + folder + "\" is not a regular file (a directory)"},
        {"a FIFO by its full path", fifo, "sound \"" + fifo + "\" is not a regular file (a FIFO)"},
        {"a folder found on the search path", folderName,
         "sound \"" + folderName + "\" (" + folder + ") is not a regular file (a directory)"},
        {"a name that is nowhere", uniquePath("nowhere.wav"),
         "sound \"" + uniquePath("nowhere.wav") + "\" not found (no such file)"},
    };
    for (const Row& row : rows) {
        Captured c = capture([&] { audio->playEffect(row.asked.c_str()); });
        EXPECT_EQ(c.log, std::vector<std::string>{row.line}) << row.what;
    }
    // Music says the same; a name is named once (a second play of the same
    // folder adds nothing).
    const std::string musicFifo = uniquePath("music.flac");
    ASSERT_EQ(mkfifo(musicFifo.c_str(), 0600), 0);
    Captured music = capture([&] { audio->playBackgroundMusic(musicFifo.c_str()); });
    EXPECT_EQ(music.log, std::vector<std::string>{"sound \"" + musicFifo + "\" is not a regular file (a FIFO)"});
    EXPECT_TRUE(capture([&] { audio->playEffect(folder.c_str()); }).log.empty());
    rmdir(folder.c_str());
    unlink(fifo.c_str());
    unlink(musicFifo.c_str());
}

TEST_F(AudioFileMessages, ADamagedMp3IsNamedInOneLineAndNothingElse) {
    const std::string unreadable = uniquePath("unreadable.mp3");
    const std::string damaged = uniquePath("damaged.mp3");
    writeBytes(unreadable, damagedMp3(false));
    writeBytes(damaged, damagedMp3(true));

    Captured c = capture([&] { audio->playEffect(unreadable.c_str()); });
    ASSERT_EQ(c.log.size(), 1u);
    EXPECT_EQ(c.log[0].rfind("sound \"" + unreadable + "\" cannot be decoded", 0), 0u) << c.log[0];
    EXPECT_EQ(c.stderrText, "") << "the decoding library wrote to standard error";

    // Frames that decode to noise play as what they decode to, quietly.
    Captured d = capture([&] {
        audio->playEffect(damaged.c_str());
        audio->playBackgroundMusic(damaged.c_str());
    });
    EXPECT_EQ(d.stderrText, "") << "the decoding library wrote to standard error";
    unlink(unreadable.c_str());
    unlink(damaged.c_str());
}

// What a refusal says: a header that claims more than an effect may hold is
// named as such (the file itself may be short), and a file refused is named
// once however often the game asks for it, as effect or music.
TEST_F(AudioFileMessages, ARefusalSaysWhatWasRefusedOnce) {
    const std::string held = writeTestTone("messages_held.flac", 1, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 2);
    const std::string claims = uniquePath("claims.flac");
    ASSERT_TRUE(claimFlacFrames(held, claims, (uint64_t(1) << 36) - 1));
    const std::string unreadable = uniquePath("again.mp3");
    writeBytes(unreadable, damagedMp3(false));
    struct Row {
        const char* what;
        std::string path;
        std::string line;
    };
    const Row rows[] = {
        {"a FLAC of 1 s whose header claims 2^36 frames", claims,
         "sound \"" + claims + "\" cannot be decoded (its header claims a length past the limit of an effect, 512 MiB of samples)"},
        {"an MP3 that cannot be decoded", unreadable, "sound \"" + unreadable + "\" cannot be decoded (WAV, Ogg Vorbis, FLAC and the other formats libsndfile reads)"},
    };
    for (const Row& row : rows) {
        Captured c = capture([&] {
            for (int i = 0; i < 3; ++i) {
                audio->preloadEffect(row.path.c_str());
                audio->playEffect(row.path.c_str());
                audio->playBackgroundMusic(row.path.c_str());
                audio->preloadBackgroundMusic(row.path.c_str());
            }
        });
        EXPECT_EQ(c.log, std::vector<std::string>{row.line}) << row.what;
        EXPECT_EQ(c.stderrText, "") << row.what;
        audio->stopBackgroundMusic(true);
    }
}

} // namespace
