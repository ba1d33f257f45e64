// The simple audio engine on OpenAL Soft, with libsndfile decoding.
//
// Effects are decoded whole into one OpenAL buffer per file (cached by full
// path) and played on a pool of at most kMaxEffects sources; an effect whose
// source has stopped is over, and its source goes back to the pool the next
// time the engine looks. A panned stereo effect is spatialised by OpenAL
// Soft (AL_SOFT_source_spatialize: its channels are heard as one voice at the
// pan's place); at pan 0 it keeps its two channels. An effect whose header
// tells a length past the limit is refused before a sample is read; any
// other is read to the end of its file, whatever its header claims: the
// memory it takes is that of the samples the file holds. The decode asks the
// engine's work interrupt between blocks (and libsndfile's every read from
// the disk goes through the engine, which asks it too): stopped, the effect
// is not kept and the next call decodes it afresh. A file refused (no sound,
// no samples, too long) is remembered for the file that was read (device,
// inode, size, modification and change times), beside the decoded effects,
// and is not read again to be refused again until it changes or the effect
// is unloaded; music asks the same memory. A file the system would not open
// (out of descriptors, out of memory) is named with that cause and not
// remembered: nothing was learned of it.
//
// The music track is streamed: a few small buffers queued on its own
// source, refilled by a thread of the engine's own that reads the file a
// piece at a time (looping seeks back to the start inside the piece, so a
// looped track has no gap; a looped track shorter than a piece is read once
// and its pieces are cut from memory). The thread and the main thread share
// the track and the queue under one mutex, but the file is read by the
// thread alone with the mutex released: a call of the game's never waits for
// a decode, and a piece read for a track that has since been stopped, rewound
// or replaced is thrown away. end() stops and joins the thread before
// anything it reads is freed. Every file is decoded to floats and clipped to
// 16 bits (float files and Vorbis may go past full scale).
//
// Without a device an effect is a record of its id and the time left of its
// sound (its length over its pitch), moved on by update() from the
// director's scheduler; records end there, under the same limit of
// kMaxEffects. Music then plays when its file could be played with a device,
// and a track that does not loop ends there too, after its length: the
// header's, or counted from the samples, at once for a short track and
// otherwise on a thread of the engine's own (LengthCounter), while the track
// plays on.
#include "audio/SimpleAudioEngine.h"
#include "base/lv_core_shells.h"
#include "base/CCScriptSupport.h"
#include "base/CCConsole.h"
#include "base/CCDirector.h"
#include "base/CCScheduler.h"
#include "base/CCWorkInterrupt.h"
#include "base/lv_threads.h"
#include "platform/CCFileUtils.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <sndfile.h>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <unordered_map>
#include <vector>

// libsndfile decodes MP3 through libmpg123, whose handles print every
// damaged frame and failed resync to standard error in the library's own
// words. The engine names an unreadable sound itself, in one log line (see
// SoundFile::open), so each handle libsndfile makes is made quiet: this
// definition takes the place of libmpg123's for the libraries the program
// loads, makes the handle with the library's own and adds MPG123_QUIET. A
// libmpg123 without these entry points is left as it is.
extern "C" __attribute__((visibility("default"))) void* mpg123_new(const char* decoder, int* error) {
    using New = void* (*)(const char*, int*);
    using Param = int (*)(void*, int, long, double);
    static const New realNew = reinterpret_cast<New>(dlsym(RTLD_NEXT, "mpg123_new"));
    static const Param param = [] {
        void* p = dlsym(RTLD_NEXT, "mpg123_param2");
        return reinterpret_cast<Param>(p ? p : dlsym(RTLD_NEXT, "mpg123_param"));
    }();
    if (!realNew) {
        if (error) *error = 7;  // MPG123_OUT_OF_MEM: no handle to give
        return nullptr;
    }
    void* handle = realNew(decoder, error);
    const int kAddFlags = 2;     // MPG123_ADD_FLAGS
    const long kQuiet = 0x20;    // MPG123_QUIET
    if (handle && param) param(handle, kAddFlags, kQuiet, 0.0);
    return handle;
}

namespace CocosDenshion {

namespace {
// Each music buffer holds a twelfth of a second of the track, and four are
// queued: a third of a second is always ahead of the player, at any rate up
// to 768 kHz (past it a buffer stays at kMaxStreamFrames).
const int kStreamBuffers = 4;
const int kStreamPiecesPerSecond = 12;
const sf_count_t kMaxStreamFrames = 65536;
// A looped track kept in memory is repeated until it is at least this many
// frames long, so a piece is cut from it in a few copies.
const sf_count_t kKeptLoopFrames = 4096;
// Frames read from a file at a time while decoding.
const sf_count_t kDecodeFrames = 4096;
// An effect file decoded whole may be at most this large (PCM bytes).
const sf_count_t kMaxEffectBytes = sf_count_t(512) << 20;
// Room made at once for an effect, at most: a header may claim any length
// up to the limit, and past this the samples get room as they are read.
const sf_count_t kEffectRoomFrames = sf_count_t(1) << 20;

const char* kDecodeWhy = "cannot be decoded (WAV, Ogg Vorbis, FLAC and the other formats libsndfile reads)";

float clampUnit(float v, float fallback) {
    if (std::isnan(v)) return fallback;
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// An effect's pitch: from above 0 to 8, 1 when it is none.
float effectPitch(float pitch) {
    if (std::isnan(pitch) || pitch <= 0) return 1.0f;
    return pitch > 8 ? 8.0f : pitch;
}

// A sample at full scale 1.0 as 16 bits, clipped (NaN is silence).
short toShort(float v) {
    v *= 32768.0f;
    if (v >= 32767.0f) return 32767;
    if (v <= -32768.0f) return -32768;
    return v == v ? short(std::lrint(v)) : 0;
}

// toShort over `n` samples; four at a time where SSE2 is (the same rounding
// to nearest, NaN as silence), since an effect of minutes is millions of them.
void toShorts(const float* from, short* to, size_t n) {
    size_t i = 0;
#ifdef __SSE2__
    const __m128 scale = _mm_set1_ps(32768.0f), low = _mm_set1_ps(-32768.0f), high = _mm_set1_ps(32767.0f);
    for (; i + 4 <= n; i += 4) {
        __m128 v = _mm_mul_ps(_mm_loadu_ps(from + i), scale);
        v = _mm_and_ps(v, _mm_cmpord_ps(v, v));
        v = _mm_min_ps(_mm_max_ps(v, low), high);
        __m128i whole = _mm_packs_epi32(_mm_cvtps_epi32(v), _mm_setzero_si128());
        _mm_storel_epi64(reinterpret_cast<__m128i*>(to + i), whole);
    }
#endif
    for (; i < n; ++i) to[i] = toShort(from[i]);
}

// The full path of a sound, or "" after naming the missing file in the log.
std::string soundPath(const char* filePath) {
    if (!filePath || !*filePath) return "";
    cocos2d::FileUtils* files = cocos2d::FileUtils::getInstance();
    std::string full = files->fullPathForFilename(filePath);
    if (full.empty() || !files->isFileExist(full)) {
        files->reportMissingFile(filePath, "sound");
        return "";
    }
    return full;
}

// The 16-bit samples of an effect decoded whole. Their memory grows by
// realloc, which moves a large block's pages instead of copying them, so
// an effect whose header tells too little (or nothing) costs what one that
// tells its length does; it is cut to the samples at the end.
struct EffectSamples {
    short* data{nullptr};
    size_t count{0};
    size_t room{0};

    EffectSamples() = default;
    EffectSamples(const EffectSamples&) = delete;
    EffectSamples& operator=(const EffectSamples&) = delete;
    ~EffectSamples() { std::free(data); }

    // Room for at least `samples` (false, with nothing changed, when there
    // is no memory for it).
    bool reserve(size_t samples) {
        if (samples <= room) return true;
        void* grown = std::realloc(data, samples * sizeof(short));
        if (!grown) return false;
        data = static_cast<short*>(grown);
        room = samples;
        return true;
    }
    void fit() {
        if (!count || count == room) return;
        if (void* cut = std::realloc(data, count * sizeof(short))) {
            data = static_cast<short*>(cut);
            room = count;
        }
    }
    void clear() {
        std::free(data);
        data = nullptr;
        count = room = 0;
    }
};

// Why an effect was refused, when it was. Unreadable, NoSamples and TooLong
// are facts of the file as it is, remembered until it changes (see
// SimpleAudioEngine::Refused); memory may yet be found, a file the system
// would not open (NotOpened) may open at the next call, and a stop of the
// work is no refusal at all.
enum class EffectRefusal { None, Unreadable, NoSamples, TooLong, NoMemory, NotOpened, Stopped };

// When reading a sound file gives up. On the main thread: when the
// application stops the engine's work (a quit signal, a time limit), asked
// of the work interrupt for `work`. On the engine's length thread: when the
// job it reads for is no longer the one wanted. With neither, never.
struct ReadStop {
    const cocos2d::Ref* work{nullptr};
    const std::atomic<unsigned>* wanted{nullptr};
    unsigned job{0};
    bool operator()() const {
        if (wanted) return wanted->load(std::memory_order_relaxed) != job;
        return work && cocos2d::WorkInterrupt::requested(work);
    }
};

// An open sound file in 16-bit samples, mono or stereo. libsndfile reads
// it through the file's own calls below, which ask `stop` before every read
// from the disk: a decoder that searches a damaged file for something to
// play (a garbage MP3: a second and more inside one call of libsndfile's)
// gives up there too, not only between the blocks the engine reads.
struct SoundFile {
    SNDFILE* file{nullptr};
    SF_INFO info{};
    ALenum format{0};
    ReadStop stop;
    bool stopped{false};  // given up on a stop: nothing read since counts

    SoundFile() = default;
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;

    // Opens the file (false after naming it in the log, or quietly when a
    // stop came first). Only a regular file is read: opening a FIFO, or
    // reading one, would wait for whoever writes it. The file is opened
    // here, not by libsndfile, so that a failure of the system's (out of
    // descriptors or memory) is told from a file that is no sound: the
    // first leaves `openError` set and says nothing of the file.
    bool open(const char* filePath, const std::string& full) {
        do fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        while (fd < 0 && errno == EINTR && !stopNow());
        if (fd < 0 || fstat(fd, &opened) != 0) {
            openError = errno;
            return failToOpen(filePath, full, systemCause(openError).c_str());
        }
        if (S_ISREG(opened.st_mode)) {
            size = sf_count_t(opened.st_size);
            static SF_VIRTUAL_IO calls{fileLength, seekTo, readAt, noWrite, tell};
            file = sf_open_virtual(&calls, SFM_READ, &info, this);
            if (!file && decoderHadNoMemory()) {
                openError = ENOMEM;
                return failToOpen(filePath, full, systemCause(openError).c_str());
            }
        }
        if (file && (info.channels == 1 || info.channels == 2) && info.samplerate > 0) {
            format = info.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
            return true;
        }
        const char* why = file ? "cannot be decoded (only mono and stereo sounds are played)" : kDecodeWhy;
        close();
        if (!stopped) cocos2d::FileUtils::getInstance()->reportUnreadableFile(filePath, full, "sound", why);
        return false;
    }
    // After a failed open: whether what it found holds for the file as it
    // is (it was read, and is no sound), not for the moment (a stop, or a
    // failure of the system's).
    bool refusedAsItIs() const { return !stopped && !openError; }
    void close() {
        if (file) sf_close(file);
        file = nullptr;
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    ~SoundFile() { close(); }

    // True once the work is to stop (and from then on).
    bool stopNow() {
        if (!stopped && stop()) stopped = true;
        return stopped;
    }

    // Reads up to `frames` frames into `out` as 16-bit samples; the frames
    // read (0 at the end of the file). Read as floats and clipped, whatever
    // the file holds: integer samples come back exactly, float samples are
    // scaled as integer ones are, and none past full scale wraps around.
    sf_count_t read(short* out, sf_count_t frames) {
        size_t channels = size_t(info.channels);
        floats.resize(size_t(kDecodeFrames) * channels);
        sf_count_t done = 0;
        while (done < frames) {
            sf_count_t got = sf_readf_float(file, floats.data(), std::min(kDecodeFrames, frames - done));
            if (got <= 0) break;
            short* to = out + size_t(done) * channels;
            toShorts(floats.data(), to, size_t(got) * channels);
            done += got;
        }
        return done;
    }

    // Reads on without keeping the samples, at most `most` frames, asking
    // `stop` between blocks: the frames read; `atEnd` once the file has
    // ended (not when it stopped).
    sf_count_t skim(sf_count_t most, bool& atEnd) {
        floats.resize(size_t(kDecodeFrames) * size_t(info.channels));
        sf_count_t done = 0;
        atEnd = false;
        while (done < most && !stopNow()) {
            sf_count_t got = sf_readf_float(file, floats.data(), std::min(kDecodeFrames, most - done));
            if (got <= 0) {
                atEnd = !stopped;
                break;
            }
            done += got;
        }
        return done;
    }

    // Decodes a file whole as an effect: its frames, with their samples in
    // `pcm` (only counted when it is null); 0, after naming the file in the
    // log and saying why in `refusal`, when it is not one (quietly, when the
    // work was stopped). A header that tells a length past the limit is
    // refused at once; a shorter length is not believed (a file of unknown
    // length says none, and a damaged or made-up one any): the file is read
    // to its end, and room is made as the samples come.
    sf_count_t decodeEffect(const char* filePath, const std::string& full, EffectSamples* pcm, EffectRefusal& refusal) {
        if (!open(filePath, full)) {
            refusal = stopped ? EffectRefusal::Stopped : openError ? EffectRefusal::NotOpened : EffectRefusal::Unreadable;
            return 0;
        }
        sf_count_t frames;
        try {
            frames = readWhole(pcm);
        } catch (const std::bad_alloc&) {
            frames = kNoMemory;
        }
        const char* why = nullptr;
        refusal = EffectRefusal::None;
        if (stopped) {
            refusal = EffectRefusal::Stopped;
        } else if (frames == kClaimsTooLong) {
            refusal = EffectRefusal::TooLong;
            why = "cannot be decoded (its header claims a length past the limit of an effect, 512 MiB of samples)";
        } else if (frames == kTooLong) {
            refusal = EffectRefusal::TooLong;
            why = "cannot be decoded (too long for an effect)";
        } else if (frames == kNoMemory) {
            refusal = EffectRefusal::NoMemory;
            why = "cannot be decoded (out of memory)";
        } else if (frames == 0) {
            refusal = EffectRefusal::NoSamples;
            why = "cannot be decoded (no samples)";
        }
        if (refusal == EffectRefusal::None) return frames;
        if (pcm) pcm->clear();
        close();
        if (why) cocos2d::FileUtils::getInstance()->reportUnreadableFile(filePath, full, "sound", why);
        return 0;
    }

    // The file as it was opened (once the system opened it).
    struct stat opened {};
    int openError{0};  // why the system would not open it (errno), or 0

private:
    int fd{-1};
    sf_count_t size{0};  // of the file when it was opened
    sf_count_t at{0};    // where libsndfile reads next
    std::vector<float> floats;
    static constexpr sf_count_t kTooLong = -1;
    static constexpr sf_count_t kNoMemory = -2;
    static constexpr sf_count_t kClaimsTooLong = -3;

    static sf_count_t fileLength(void* self) { return static_cast<SoundFile*>(self)->size; }
    static sf_count_t seekTo(sf_count_t offset, int whence, void* self) {
        auto* f = static_cast<SoundFile*>(self);
        sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->at + offset : f->size + offset;
        if (to < 0) return -1;
        f->at = to;
        return to;
    }
    static sf_count_t readAt(void* to, sf_count_t count, void* self) {
        auto* f = static_cast<SoundFile*>(self);
        if (count <= 0 || f->stopNow()) return 0;
        sf_count_t done = 0;
        while (done < count) {
            ssize_t n = pread(f->fd, static_cast<char*>(to) + done, size_t(count - done), off_t(f->at));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += n;
            f->at += n;
        }
        return done;
    }
    static sf_count_t noWrite(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t tell(void* self) { return static_cast<SoundFile*>(self)->at; }

    // False, after naming the file and the system's cause (unless a stop
    // came first).
    bool failToOpen(const char* filePath, const std::string& full, const char* cause) {
        close();
        if (stopped) return false;
        std::string why = std::string("cannot be opened (") + cause + ")";
        cocos2d::FileUtils::getInstance()->reportUnreadableFile(filePath, full, "sound", why.c_str());
        return false;
    }

    // Whether libsndfile gave up on the file for want of memory: its code
    // for that is no public one, so it is known by its message.
    static bool decoderHadNoMemory() {
        const char* message = sf_error_number(sf_error(nullptr));
        return message && std::strstr(message, "malloc");
    }

    // A cause of the system's, as the log names it.
    static std::string systemCause(int error) {
        if (error == EMFILE) return "too many open files";
        if (error == ENFILE) return "too many open files in the system";
        if (error == ENOMEM) return "out of memory";
        std::string text = std::strerror(error);
        if (!text.empty()) text[0] = char(std::tolower(static_cast<unsigned char>(text[0])));
        return text;
    }

    // The frames from here to the end of the file (kClaimsTooLong when the
    // header tells a length past kMaxEffectBytes, kTooLong when the samples
    // go past it; kNoMemory when their samples find no room), their samples
    // in `pcm` unless it is null. A stop ends it between two blocks.
    sf_count_t readWhole(EffectSamples* pcm) {
        const size_t channels = size_t(info.channels);
        const sf_count_t limit = kMaxEffectBytes / (2 * info.channels);
        // (SF_COUNT_MAX: a stream whose length the header does not know.)
        if (info.frames > limit && info.frames != SF_COUNT_MAX) return kClaimsTooLong;
        if (!pcm) {
            bool atEnd;
            sf_count_t done = skim(limit + 1, atEnd);
            return done > limit ? kTooLong : done;
        }
        sf_count_t told = info.frames > 0 && info.frames <= limit ? info.frames : kDecodeFrames;
        if (!pcm->reserve(size_t(std::min(told, kEffectRoomFrames) + kDecodeFrames) * channels)) return kNoMemory;
        sf_count_t done = 0;
        while (!stopNow()) {
            const size_t need = size_t(done + kDecodeFrames) * channels;
            if (pcm->room < need && !pcm->reserve(std::min(std::max(pcm->room * 2, need), size_t(limit + kDecodeFrames) * channels)))
                return kNoMemory;
            sf_count_t got = read(pcm->data + size_t(done) * channels, kDecodeFrames);
            if (got <= 0) break;
            done += got;
            if (done > limit) return kTooLong;
        }
        pcm->count = size_t(done) * channels;
        pcm->fit();
        return done;
    }
};

// A music track as the stream thread reads it, a piece (one buffer's worth)
// at a time. A looped track no longer than a piece is read once more at its
// first loop and then kept: its pieces are cut from memory, where reading
// the file would seek back to its start once for each time round (a loop of
// one frame at 768 kHz: 64 000 seeks a piece).
struct MusicTrack {
    SoundFile file;
    bool loop{false};
    sf_count_t pieceFrames{1};
    std::vector<short> piece;  // the piece last read
    bool ended{false};         // read to its end (a track that does not loop)

    // Opened on the main thread, where a stop of the engine's work (asked
    // for `work`) ends the opening; the stream thread reads it on.
    bool open(const char* filePath, const std::string& full, bool looped, const cocos2d::Ref* work) {
        file.stop.work = work;
        bool opened = file.open(filePath, full);
        file.stop = ReadStop{};
        if (!opened) return false;
        loop = looped;
        pieceFrames = std::max(sf_count_t(1), std::min(kMaxStreamFrames, sf_count_t(file.info.samplerate / kStreamPiecesPerSecond)));
        return true;
    }

    // Reads the next piece into `piece`: its frames, 0 once the track has
    // ended. A loop goes on from its start inside the piece; a file that
    // gives nothing after going back to its start ends all the same.
    sf_count_t next() {
        if (ended) return 0;
        const size_t channels = size_t(file.info.channels);
        piece.resize(size_t(pieceFrames) * channels);
        sf_count_t have = 0;
        bool rewound = false;
        while (have < pieceFrames) {
            if (keptFrames) {
                sf_count_t n = std::min(keptFrames - keptAt, pieceFrames - have);
                std::memcpy(&piece[size_t(have) * channels], &kept[size_t(keptAt) * channels], size_t(n) * channels * sizeof(short));
                have += n;
                keptAt = (keptAt + n) % keptFrames;
                continue;
            }
            sf_count_t got = file.read(&piece[size_t(have) * channels], pieceFrames - have);
            if (got > 0) {
                have += got;
                position += got;
                rewound = false;
                continue;
            }
            sf_count_t length = position;
            if (!loop || rewound || sf_seek(file.file, 0, SEEK_SET) < 0) {
                ended = true;
                break;
            }
            rewound = true;
            position = 0;
            if (length > 0 && length <= pieceFrames) keep(length);
        }
        return have;
    }

    // Back to the start of the track.
    void rewind() {
        ended = false;
        if (keptFrames) {
            keptAt = 0;
            return;
        }
        position = 0;
        if (sf_seek(file.file, 0, SEEK_SET) < 0) ended = true;
    }

private:
    std::vector<short> kept;     // a short looped track, repeated
    sf_count_t keptFrames{0};    // frames in `kept` (0: read from the file)
    sf_count_t keptAt{0};        // where the next piece starts in it
    sf_count_t position{0};      // frames read since the start of the file

    // Reads the track of `length` frames from its start into `kept`.
    void keep(sf_count_t length) {
        const size_t channels = size_t(file.info.channels);
        std::vector<short> once(size_t(length) * channels);
        sf_count_t got = file.read(once.data(), length);
        if (got <= 0) return;  // read from the file again, which gives nothing: the end
        sf_count_t times = std::max(sf_count_t(1), (std::min(kKeptLoopFrames, pieceFrames) + got - 1) / got);
        kept.resize(size_t(got * times) * channels);
        for (sf_count_t i = 0; i < times; ++i)
            std::memcpy(&kept[size_t(i * got) * channels], once.data(), size_t(got) * channels * sizeof(short));
        keptFrames = got * times;
        keptAt = 0;
        file.close();
    }
};
} // namespace

// The frames of a track its header gives no length for that are counted
// at once, on the main thread (a few milliseconds at most, a tenth of that
// for most formats); past them the counting thread goes on.
const sf_count_t kCountedAtOnce = 8 * kDecodeFrames;

// Counts the frames of the track playing without a device when its header
// tells none, on one thread of the engine's own, one track at a time: the
// file handed over (already open, and read as far as the main thread went)
// is read to its end and the length is left for the main thread to take. A
// new track, a stop, a restart or end() makes the count in progress give up
// at its next block or read from the disk; end() and the destructor join the
// thread. It reads the one file it was handed and touches nothing else.
struct SimpleAudioEngine::LengthCounter {
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<unsigned> job{0};  // the count wanted; any other gives up
    std::unique_ptr<SoundFile> next;
    sf_count_t counted{0};  // frames of `next` already read
    bool quit{false};
    unsigned doneJob{0};  // the job whose length is found
    double seconds{0};
    std::thread thread;

    ~LengthCounter() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            quit = true;
            ++job;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }

    // False, with why, when the thread cannot start (the file is closed;
    // the next count tries again).
    bool count(std::unique_ptr<SoundFile> file, sf_count_t already, std::string* why) {
        std::lock_guard<std::mutex> lock(mutex);
        const unsigned asked = ++job;
        if (!thread.joinable() && !cocos2d::startThread(&thread, why, [this] { run(); })) return false;
        file->stop = ReadStop{nullptr, &job, asked};
        next = std::move(file);
        counted = already;
        wake.notify_one();
        return true;
    }

    // The count in progress gives up; the file waiting for one is closed.
    void drop() {
        std::unique_ptr<SoundFile> dropped;
        std::lock_guard<std::mutex> lock(mutex);
        ++job;
        dropped = std::move(next);
    }

    // The length of the track counted last, once found.
    bool take(double& found) {
        std::lock_guard<std::mutex> lock(mutex);
        if (doneJob != job.load(std::memory_order_relaxed)) return false;
        found = seconds;
        return true;
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        while (!quit) {
            if (!next) {
                wake.wait(lock);
                continue;
            }
            std::unique_ptr<SoundFile> file = std::move(next);
            const unsigned asked = file->stop.job;
            sf_count_t frames = counted;
            lock.unlock();
            bool atEnd = false;
            frames += file->skim(SF_COUNT_MAX - frames, atEnd);
            const double rate = file->info.samplerate;
            file.reset();
            lock.lock();
            if (atEnd && job.load(std::memory_order_relaxed) == asked) {
                doneJob = asked;
                seconds = double(frames) / rate;
            }
        }
    }
};

// Reading sound files for the engine: the decode of an effect and the
// opening of a track, each with the memory of refused files.
struct SimpleAudioEngine::Sounds {
    // A file as the log names it: "res/a.ogg" (FULL PATH), or the path
    // alone when the game gave it whole.
    static std::string named(const char* filePath, const std::string& full) {
        std::string name = std::string("\"") + filePath + "\"";
        return full.empty() || full == filePath ? name : name + " (" + full + ")";
    }

    static FileStamp stampOf(const struct stat& st) {
        FileStamp stamp;
        stamp.device = (unsigned long long)st.st_dev;
        stamp.inode = (unsigned long long)st.st_ino;
        stamp.size = (long long)st.st_size;
        stamp.modified = (long long)st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec;
        stamp.changed = (long long)st.st_ctim.tv_sec * 1000000000LL + st.st_ctim.tv_nsec;
        return stamp;
    }
    static bool stampOf(const std::string& full, FileStamp& stamp) {
        struct stat st {};
        if (::stat(full.c_str(), &st) != 0) return false;
        stamp = stampOf(st);
        return true;
    }

    // An effect's file decoded (its frames; its samples too into `pcm`
    // when given), unless it is refused: 0 when it cannot be played. A
    // refusal of the file as it is (no sound, no samples, too long) is
    // remembered for the file that was read; one already remembered reads
    // nothing and logs nothing.
    static sf_count_t decodeEffect(SimpleAudioEngine& engine, const char* filePath, const std::string& full, SoundFile& file,
                                   EffectSamples* pcm) {
        if (engine.refusalOf(full)) return 0;
        file.stop.work = &engine;
        EffectRefusal why;
        sf_count_t frames = file.decodeEffect(filePath, full, pcm, why);
        const FileStamp stamp = stampOf(file.opened);
        if (why == EffectRefusal::Unreadable) engine.refuse(full, stamp, Refused::NoSound);
        if (why == EffectRefusal::NoSamples) engine.refuse(full, stamp, Refused::NoSamples);
        if (why == EffectRefusal::TooLong) engine.refuse(full, stamp, Refused::TooLong);
        return frames;
    }

    // What a track is to be played: no sound (named in the log the first
    // time), a sound without a frame, or one heard; `Stopped` when the
    // engine's work was stopped meanwhile. With `file`, it is opened there
    // and its first frame read.
    enum Track { NoSound, NoFrame, Heard, Stopped };
    static Track openTrack(SimpleAudioEngine& engine, const char* filePath, const std::string& full, SoundFile& file) {
        if (full.empty()) return NoSound;
        if (const Refused* why = engine.refusalOf(full)) {
            if (*why == Refused::NoSound) return NoSound;
            if (*why == Refused::NoSamples) return NoFrame;
        }
        file.stop.work = &engine;
        if (!file.open(filePath, full)) {
            if (file.stopped) return Stopped;
            if (file.refusedAsItIs()) engine.refuse(full, stampOf(file.opened), Refused::NoSound);
            return NoSound;
        }
        short frame[8];  // one frame is read (the buffer as large as a conversion of four samples)
        if (file.read(frame, 1) > 0) return Heard;
        if (file.stopNow()) return Stopped;
        engine.refuse(full, stampOf(file.opened), Refused::NoSamples);
        return NoFrame;
    }
};

const SimpleAudioEngine::Refused* SimpleAudioEngine::refusalOf(const std::string& full) {
    auto it = _refused.find(full);
    if (it == _refused.end()) return nullptr;
    FileStamp now;
    if (Sounds::stampOf(full, now) && now == it->second.stamp) return &it->second.why;
    _refused.erase(it);  // changed since: read again
    return nullptr;
}

void SimpleAudioEngine::refuse(const std::string& full, const FileStamp& stamp, Refused why) { _refused[full] = Refusal{stamp, why}; }

struct SimpleAudioEngine::Player {
    ALCdevice* device{nullptr};
    ALCcontext* context{nullptr};

    // --- effects (main thread only)
    struct Effect {
        unsigned int id;
        ALuint source;
        ALuint buffer;
        bool loop;
        float gain;
    };
    std::vector<ALuint> idleSources;
    int sourceCount{0};
    std::vector<Effect> effects;  // sounding or paused, oldest first
    // By full path.
    std::unordered_map<std::string, ALuint> buffers;
    bool spatialize{false};  // AL_SOFT_source_spatialize: pan moves stereo

    // --- music (shared with the stream thread under `mutex`; the track's
    // file is read by the thread alone, outside it)
    std::mutex mutex;
    std::condition_variable wake;
    bool quit{false};
    ALuint musicSource{0};
    ALuint musicBuffers[kStreamBuffers]{};
    std::vector<ALuint> idleBuffers;  // not queued on the source
    std::shared_ptr<MusicTrack> track;
    // Moves on whenever what is queued is thrown away (a stop, a rewind, a
    // new track): a piece read meanwhile is not queued.
    unsigned generation{0};
    bool musicActive{false};  // meant to sound (or paused), not yet ended
    bool musicPaused{false};
    bool musicAtEnd{false};   // every piece of the track is queued (no loop)
    bool fromStart{false};    // rewound: the next piece is read from the start
    std::thread streamer;

    ~Player();
    bool open();
    // Effects whose source has stopped are over: their sources go idle.
    void reclaim();
    Effect* find(unsigned int id);
    void release(size_t index);
    // The decoded effect of a file (decoded at its first use), 0 when it
    // cannot be played (or its decode was stopped).
    ALuint bufferFor(SimpleAudioEngine& engine, const char* filePath);
    ALuint takeSource();

    // Music, with `mutex` held.
    void reclaimMusic();
    void emptyQueue();
    void stopMusic();
    void queuePiece(const MusicTrack& read, sf_count_t frames);
    void startIfReady();
    // The stream thread: started with the device, and at the next track
    // while it could not be; false with why when it cannot start.
    bool startStreamer(std::string* why);
    void stream();
};

bool SimpleAudioEngine::Player::open() {
    // The engine names a missing device in one line of its own; OpenAL Soft
    // would add a line per backend it tried (unless asked for them).
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    device = alcOpenDevice(nullptr);
    if (!device) return false;
    context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        context = nullptr;
        alcCloseDevice(device);
        device = nullptr;
        return false;
    }
    alGenSources(1, &musicSource);
    alGenBuffers(kStreamBuffers, musicBuffers);
    idleBuffers.assign(musicBuffers, musicBuffers + kStreamBuffers);
    alSourcei(musicSource, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(musicSource, AL_ROLLOFF_FACTOR, 0.0f);
    spatialize = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
    // Without its thread, music waits for the next track to try again.
    startStreamer(nullptr);
    return true;
}

bool SimpleAudioEngine::Player::startStreamer(std::string* why) {
    return streamer.joinable() || cocos2d::startThread(&streamer, why, [this] { stream(); });
}

SimpleAudioEngine::Player::~Player() {
    {
        std::lock_guard<std::mutex> lock(mutex);
        quit = true;
    }
    wake.notify_all();
    if (streamer.joinable()) streamer.join();
    if (!context) return;
    stopMusic();
    for (auto& e : effects) alSourceStop(e.source);
    for (auto& e : effects) idleSources.push_back(e.source);
    effects.clear();
    for (ALuint s : idleSources) {
        alSourcei(s, AL_BUFFER, 0);
        alDeleteSources(1, &s);
    }
    for (auto& b : buffers) alDeleteBuffers(1, &b.second);
    alDeleteSources(1, &musicSource);
    alDeleteBuffers(kStreamBuffers, musicBuffers);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void SimpleAudioEngine::Player::reclaim() {
    for (size_t i = 0; i < effects.size();) {
        ALint state = AL_STOPPED;
        alGetSourcei(effects[i].source, AL_SOURCE_STATE, &state);
        if (state == AL_STOPPED || state == AL_INITIAL)
            release(i);
        else
            ++i;
    }
}

SimpleAudioEngine::Player::Effect* SimpleAudioEngine::Player::find(unsigned int id) {
    for (auto& e : effects)
        if (e.id == id) return &e;
    return nullptr;
}

void SimpleAudioEngine::Player::release(size_t index) {
    ALuint s = effects[index].source;
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    idleSources.push_back(s);
    effects.erase(effects.begin() + long(index));
}

ALuint SimpleAudioEngine::Player::bufferFor(SimpleAudioEngine& engine, const char* filePath) {
    std::string full = soundPath(filePath);
    if (full.empty()) return 0;
    auto it = buffers.find(full);
    if (it != buffers.end()) return it->second;
    SoundFile file;
    EffectSamples pcm;
    if (!Sounds::decodeEffect(engine, filePath, full, file, &pcm)) return 0;
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    alBufferData(buffer, file.format, pcm.data, ALsizei(pcm.count * sizeof(short)), file.info.samplerate);
    if (alGetError() != AL_NO_ERROR) {
        if (buffer) alDeleteBuffers(1, &buffer);
        cocos2d::FileUtils::getInstance()->reportUnreadableFile(filePath, full, "sound", "cannot be played");
        return 0;
    }
    buffers.emplace(full, buffer);
    return buffer;
}

ALuint SimpleAudioEngine::Player::takeSource() {
    if (!idleSources.empty()) {
        ALuint s = idleSources.back();
        idleSources.pop_back();
        return s;
    }
    if (sourceCount < kMaxEffects) {
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() == AL_NO_ERROR) {
            ++sourceCount;
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
            return s;
        }
    }
    // The oldest effect that does not loop gives up its source.
    for (size_t i = 0; i < effects.size(); ++i) {
        if (!effects[i].loop) {
            release(i);
            ALuint s = idleSources.back();
            idleSources.pop_back();
            return s;
        }
    }
    return 0;
}

// Buffers the source has played go back to the idle ones; the track has
// ended once it is read to its end and nothing is queued any more. (Nothing
// is ever queued on a stopped source, whose every buffer counts as played:
// queuePiece sets it back to its initial state first.)
void SimpleAudioEngine::Player::reclaimMusic() {
    ALint processed = 0;
    alGetSourcei(musicSource, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(musicSource, 1, &buffer);
        if (buffer) idleBuffers.push_back(buffer);
    }
    if (musicActive && musicAtEnd && idleBuffers.size() == size_t(kStreamBuffers)) musicActive = false;
}

// Silence, and every buffer idle; a piece being read is not queued.
void SimpleAudioEngine::Player::emptyQueue() {
    alSourceRewind(musicSource);  // stopped, and back in its initial state
    alSourcei(musicSource, AL_BUFFER, 0);
    idleBuffers.assign(musicBuffers, musicBuffers + kStreamBuffers);
    ++generation;
}

void SimpleAudioEngine::Player::stopMusic() {
    emptyQueue();
    track.reset();
    musicActive = false;
    musicPaused = false;
    musicAtEnd = false;
    fromStart = false;
}

// Queues the piece the stream thread has read (none when the track has
// ended), and starts the source when it is ready.
void SimpleAudioEngine::Player::queuePiece(const MusicTrack& read, sf_count_t frames) {
    reclaimMusic();
    if (read.ended) musicAtEnd = true;
    if (frames <= 0 || idleBuffers.empty()) {
        reclaimMusic();
        startIfReady();
        return;
    }
    ALint state = AL_INITIAL;
    alGetSourcei(musicSource, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) alSourceRewind(musicSource);  // it ran dry
    ALuint buffer = idleBuffers.back();
    idleBuffers.pop_back();
    const SoundFile& f = read.file;
    alBufferData(buffer, f.format, read.piece.data(), ALsizei(frames * f.info.channels * 2), f.info.samplerate);
    alSourceQueueBuffers(musicSource, 1, &buffer);
    startIfReady();
}

// Plays the source unless the music is paused: a paused source at once, one
// starting (or starting again after it ran dry) once its queue is full or
// the track's last piece is in it, so the device never meets a queue of one
// piece (a device that mixes a piece's length at a time would run it dry).
void SimpleAudioEngine::Player::startIfReady() {
    if (musicPaused || idleBuffers.size() == size_t(kStreamBuffers)) return;
    ALint state = AL_INITIAL;
    alGetSourcei(musicSource, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED || (state != AL_PLAYING && (idleBuffers.empty() || musicAtEnd))) alSourcePlay(musicSource);
}

// Reads the next piece whenever a buffer is idle, with the mutex released
// while it reads; otherwise looks again every 20 ms (or when woken).
void SimpleAudioEngine::Player::stream() {
    std::unique_lock<std::mutex> lock(mutex);
    while (!quit) {
        reclaimMusic();
        if (!track || !musicActive || musicAtEnd || idleBuffers.empty()) {
            wake.wait_for(lock, std::chrono::milliseconds(20));
            continue;
        }
        std::shared_ptr<MusicTrack> reading = track;
        unsigned asked = generation;
        bool rewind = fromStart;
        fromStart = false;
        lock.unlock();
        if (rewind) reading->rewind();
        sf_count_t frames = reading->next();
        lock.lock();
        if (asked == generation) queuePiece(*reading, frames);
        // (A track let go meanwhile is closed here, by its last holder.)
    }
}

// --- the engine

static SimpleAudioEngine* s_sharedAudioEngine = nullptr;

SimpleAudioEngine::SimpleAudioEngine() { openDevice(); }

namespace {
// What keeps the device from opening that is the process's, not the
// device's: no descriptor is left (asked before the device is, so that OpenAL
// Soft never starts without its configuration file), or no thread can be
// made for the mixer (asked once the device would not open). "" when it can
// have them.
std::string descriptorsShort() {
    int fd;
    do fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd >= 0) {
        ::close(fd);
        return std::string();
    }
    const int error = errno;
    if (error != EMFILE && error != ENFILE) return std::string();
    return std::string("no file descriptor is left for it: ") + std::strerror(error);
}

std::string threadsShort() {
    std::thread probe;
    std::string why;
    if (!cocos2d::startThread(&probe, &why, [] {})) return "its mixing thread cannot start: " + why;
    probe.join();
    return std::string();
}
} // namespace

void SimpleAudioEngine::openDevice() {
    _retryDevice = false;
    std::string why = descriptorsShort();
    if (why.empty()) {
        auto* player = new (std::nothrow) Player();
        if (player && player->open()) {
            _player = player;
            _toldUnopened = false;
            adoptSilentSounds();
            return;
        }
        delete player;
        why = descriptorsShort();
        if (why.empty()) why = threadsShort();
    }
    if (!why.empty()) {
        // The work's failure, not the device's: the next sound tries again.
        _retryDevice = true;
        if (!_toldUnopened) {
            _toldUnopened = true;
            cocos2d::log("audio: the sound device is not opened (%s); sounds keep their state but are not heard, and "
                         "the next sound tries it again",
                         why.c_str());
        }
        return;
    }
    static bool told = false;
    if (!told) {
        told = true;
        cocos2d::log("audio: no sound device could be opened; sounds keep their state but are not heard");
    }
}

void SimpleAudioEngine::tryDeviceAgain() {
    // An engine already ended (a native still running on it) opens none: the
    // device is the fresh engine's.
    if (!_player && _retryDevice && this == s_sharedAudioEngine) openDevice();
}

// The sounds kept without a device go on with it: the music from its start
// (paused if it was), each effect from where its time had reached.
void SimpleAudioEngine::adoptSilentSounds() {
    std::vector<SilentEffect> effects;
    effects.swap(_effects);
    _lengths.clear();
    const int music = _musicState;
    _musicState = 0;
    stopCounting();
    stopFollowingFrames();
    if (music && !_musicFile.empty()) {
        const std::string track = _musicFile;
        playBackgroundMusic(track.c_str(), _musicLoop);
        if (music == 2) pauseBackgroundMusic();
    }
    for (const SilentEffect& e : effects) {
        const float offset = e.loop ? 0.0f : float((e.length - e.left) * e.pitch);
        startEffect(e.id, e.path.c_str(), e.loop, e.pitch, e.pan, e.gain, offset, e.paused);
    }
}

SimpleAudioEngine::~SimpleAudioEngine() {
    stopFollowingFrames();
    delete _lengthCounter;
    delete _player;
}

SimpleAudioEngine* SimpleAudioEngine::getInstance() {
    if (!s_sharedAudioEngine) {
        s_sharedAudioEngine = new (std::nothrow) SimpleAudioEngine();
        // A restarted game starts in silence at full volume, as at a first
        // start: what the old game played has no id the new one knows. The
        // device and the decoded effects stay.
        cocos2d::Director::getInstance()->addResetListener("audio", [] {
            if (SimpleAudioEngine* engine = s_sharedAudioEngine) engine->silenceForRestart();
        });
    }
    return s_sharedAudioEngine;
}

void SimpleAudioEngine::silenceForRestart() {
    stopBackgroundMusic(true);
    stopAllEffects();
    setBackgroundMusicVolume(1.0f);
    setEffectsVolume(1.0f);
    // The new game's effects are numbered from 1, and without a device they
    // follow the frames of the scheduler it runs (not one the old game set).
    _lastSoundId = 0;
    stopFollowingFrames();
    // A device that could not be opened is tried again at the new game's
    // first sound, as at a first start.
    if (!_player) _retryDevice = true;
    _toldUnopened = false;
}

// The script side drops its pair first (a script object that still holds the
// old engine then has no native), then the engine goes (a native running on
// it holds it until it returns); the next getInstance makes a fresh one.
void SimpleAudioEngine::end() {
    SimpleAudioEngine* old = s_sharedAudioEngine;
    s_sharedAudioEngine = nullptr;
    if (!old) return;
    // Silence and the device freed at once, whoever still holds the engine
    // (a native running on it goes on with its state alone), so a fresh
    // engine never finds the device taken.
    delete old->_player;
    old->_player = nullptr;
    old->_retryDevice = false;
    delete old->_lengthCounter;  // gives up its count, and is joined
    old->_lengthCounter = nullptr;
    old->_musicState = 0;
    old->_effects.clear();
    old->stopFollowingFrames();
    if (cocos2d::ScriptEngineManager::hasInstance()) {
        if (cocos2d::ScriptEngineProtocol* engine = cocos2d::ScriptEngineManager::getInstance()->getScriptEngine())
            engine->unbindNativeObject(old);
    }
    old->release();
}

// --- music

void SimpleAudioEngine::preloadBackgroundMusic(const char* filePath) {
    // Checked now (the failure is named), read when played.
    SoundFile probe;
    Sounds::Track track = Sounds::openTrack(*this, filePath, soundPath(filePath), probe);
    if (track == Sounds::Heard || track == Sounds::NoFrame) _musicFile = filePath;
}

void SimpleAudioEngine::playBackgroundMusic(const char* filePath, bool loop) {
    tryDeviceAgain();
    _musicLoop = loop;
    std::string full = soundPath(filePath);
    if (!_player) {
        // As with a device: a track that cannot be played does not play, one
        // without a single frame has ended at once, and one that does not
        // loop ends after its length, as the frames go by. The length is
        // the header's, or the one learned before for the file as it is, or
        // counted: at once for a short track, else on the counting thread
        // (the track plays on until it is known).
        stopCounting();
        auto file = std::make_unique<SoundFile>();
        Sounds::Track track = Sounds::openTrack(*this, filePath, full, *file);
        _musicFile = track == Sounds::Heard || track == Sounds::NoFrame ? filePath : "";
        _musicState = track == Sounds::Heard ? 1 : 0;
        _musicPlayed = 0;
        _musicLength = 0;
        if (!_musicState || loop) return;
        followFrames();
        const double rate = file->info.samplerate;
        const sf_count_t told = file->info.frames;
        if (told > 0 && told != SF_COUNT_MAX) {
            _musicLength = double(told) / rate;
            return;
        }
        const FileStamp stamp = Sounds::stampOf(file->opened);
        auto learned = _learnedLengths.find(full);
        if (learned != _learnedLengths.end() && learned->second.stamp == stamp) {
            _musicLength = learned->second.seconds;
            return;
        }
        bool atEnd = false;
        const sf_count_t frames = 1 + file->skim(kCountedAtOnce, atEnd);
        if (file->stopped) {
            _musicFile.clear();
            _musicState = 0;
            return;
        }
        if (atEnd) {
            _musicLength = double(frames) / rate;
            return;
        }
        _musicLength = -1;
        // An engine already ended (a native still running on it) starts no
        // thread: its track, which no one can ask about, plays on.
        if (this != s_sharedAudioEngine) return;
        _countedPath = full;
        _countedStamp = stamp;
        if (!_lengthCounter) _lengthCounter = new LengthCounter();
        std::string why;
        if (!_lengthCounter->count(std::move(file), frames, &why)) {
            // Its length unknown, the track plays on until it is stopped.
            cocos2d::log("sound %s: its length cannot be counted (the counting thread cannot start: %s); it plays "
                         "until it is stopped",
                         Sounds::named(filePath, full).c_str(), why.c_str());
        }
        return;
    }
    // Opened here (the failure is named at once); the stream thread reads it.
    // A file remembered as holding no frame is over at once, unopened.
    std::shared_ptr<MusicTrack> next;
    bool opens = false;
    const Refused* why = full.empty() ? nullptr : refusalOf(full);
    if (why && *why != Refused::TooLong) {
        opens = *why == Refused::NoSamples;
    } else if (!full.empty()) {
        next = std::make_shared<MusicTrack>();
        opens = next->open(filePath, full, loop, this);
        if (!opens && next->file.refusedAsItIs()) refuse(full, Sounds::stampOf(next->file.opened), Refused::NoSound);
    }
    Player& p = *_player;
    std::string cause;
    if (opens && next && !p.startStreamer(&cause)) {
        cocos2d::log("sound %s cannot be played (the music's streaming thread cannot start: %s)",
                     Sounds::named(filePath, full).c_str(), cause.c_str());
        opens = false;
    }
    std::lock_guard<std::mutex> lock(p.mutex);
    p.stopMusic();
    if (!opens) {
        _musicFile.clear();
        return;
    }
    _musicFile = filePath;
    if (!next) return;
    p.track = std::move(next);
    p.musicActive = true;
    alSourcef(p.musicSource, AL_GAIN, _backgroundMusicVolume);
    p.wake.notify_one();
}

void SimpleAudioEngine::learnMusicLength() {
    double seconds;
    if (_musicLength >= 0 || !_lengthCounter || !_lengthCounter->take(seconds)) return;
    _musicLength = seconds;
    _learnedLengths[_countedPath] = LearnedLength{_countedStamp, seconds};
    if (_musicState && _musicPlayed >= _musicLength) _musicState = 0;
}

void SimpleAudioEngine::stopCounting() {
    if (_lengthCounter) _lengthCounter->drop();
    if (_musicLength < 0) _musicLength = 0;
}

void SimpleAudioEngine::stopBackgroundMusic(bool releaseData) {
    if (releaseData) _musicFile.clear();
    if (!_player) {
        _musicState = 0;
        stopCounting();
        return;
    }
    std::lock_guard<std::mutex> lock(_player->mutex);
    _player->stopMusic();
}

void SimpleAudioEngine::pauseBackgroundMusic() {
    if (!_player) {
        if (_musicState == 1) _musicState = 2;
        return;
    }
    Player& p = *_player;
    std::lock_guard<std::mutex> lock(p.mutex);
    p.reclaimMusic();
    if (!p.musicActive || p.musicPaused) return;
    p.musicPaused = true;
    alSourcePause(p.musicSource);
}

void SimpleAudioEngine::resumeBackgroundMusic() {
    if (!_player) {
        if (_musicState == 2) _musicState = 1;
        return;
    }
    Player& p = *_player;
    std::lock_guard<std::mutex> lock(p.mutex);
    p.reclaimMusic();
    if (!p.musicActive || !p.musicPaused) return;
    p.musicPaused = false;
    // Otherwise the stream thread starts it once its queue is full.
    p.startIfReady();
    p.wake.notify_one();
}

void SimpleAudioEngine::rewindBackgroundMusic() {
    if (!_player) {
        if (_musicState) _musicPlayed = 0;
        return;
    }
    Player& p = *_player;
    std::lock_guard<std::mutex> lock(p.mutex);
    p.reclaimMusic();
    if (!p.musicActive || !p.track) return;
    p.emptyQueue();
    p.fromStart = true;
    p.musicAtEnd = false;
    p.wake.notify_one();
}

bool SimpleAudioEngine::isBackgroundMusicPlaying() {
    if (!_player) {
        learnMusicLength();
        return _musicState == 1;
    }
    Player& p = *_player;
    std::lock_guard<std::mutex> lock(p.mutex);
    p.reclaimMusic();
    return p.musicActive && !p.musicPaused;
}

void SimpleAudioEngine::setBackgroundMusicVolume(float value) {
    _backgroundMusicVolume = clampUnit(value, _backgroundMusicVolume);
    if (!_player) return;
    std::lock_guard<std::mutex> lock(_player->mutex);
    alSourcef(_player->musicSource, AL_GAIN, _backgroundMusicVolume);
}

// --- effects

unsigned int SimpleAudioEngine::playEffect(const char* filePath, bool loop, float pitch, float pan, float gain) {
    ++_lastSoundId;
    if (_lastSoundId == 0) ++_lastSoundId;  // 0 never names a sound
    unsigned int id = _lastSoundId;
    tryDeviceAgain();
    pitch = effectPitch(pitch);
    pan = std::isnan(pan) ? 0.0f : pan < -1 ? -1.0f : pan > 1 ? 1.0f : pan;
    gain = clampUnit(gain, 1.0f);
    if (!_player) {
        std::string full;
        double length = silentLength(filePath, full);
        if (length < 0) return id;
        if (_effects.size() >= size_t(kMaxEffects)) {
            // The oldest effect that does not loop gives way, as its source would.
            auto oldest = std::find_if(_effects.begin(), _effects.end(), [](const SilentEffect& e) { return !e.loop; });
            if (oldest == _effects.end()) return id;
            _effects.erase(oldest);
        }
        _effects.push_back({id, std::move(full), length / pitch, length / pitch, pitch, pan, gain, loop, false});
        followFrames();
        return id;
    }
    startEffect(id, filePath, loop, pitch, pan, gain, 0.0f, false);
    return id;
}

void SimpleAudioEngine::startEffect(unsigned int id, const char* filePath, bool loop, float pitch, float pan, float gain,
                                    float offset, bool paused) {
    Player& p = *_player;
    p.reclaim();
    ALuint buffer = p.bufferFor(*this, filePath);
    if (!buffer) return;
    ALuint source = p.takeSource();
    if (!source) return;  // every source holds a looping effect
    alSourcei(source, AL_BUFFER, ALint(buffer));
    alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(source, AL_PITCH, pitch);
    alSourcef(source, AL_GAIN, gain * _effectsVolume);
    // Pan places the sound on a half circle in front of the listener; a
    // stereo sound is placed there too once panned.
    alSource3f(source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
    if (p.spatialize) {
        ALint channels = 1;
        alGetBufferi(buffer, AL_CHANNELS, &channels);
        alSourcei(source, AL_SOURCE_SPATIALIZE_SOFT, channels > 1 && pan != 0 ? AL_TRUE : AL_AUTO_SOFT);
    }
    if (offset > 0) alSourcef(source, AL_SEC_OFFSET, offset);
    alSourcePlay(source);
    if (paused) alSourcePause(source);
    p.effects.push_back({id, source, buffer, loop, gain});
}

void SimpleAudioEngine::pauseEffect(unsigned int soundId) {
    if (!_player) {
        if (SilentEffect* e = findSilent(soundId)) e->paused = true;
        return;
    }
    _player->reclaim();
    if (Player::Effect* e = _player->find(soundId)) alSourcePause(e->source);
}

void SimpleAudioEngine::pauseAllEffects() {
    if (!_player) {
        for (auto& e : _effects) e.paused = true;
        return;
    }
    _player->reclaim();
    for (auto& e : _player->effects) alSourcePause(e.source);
}

void SimpleAudioEngine::resumeEffect(unsigned int soundId) {
    if (!_player) {
        if (SilentEffect* e = findSilent(soundId)) e->paused = false;
        return;
    }
    _player->reclaim();
    Player::Effect* e = _player->find(soundId);
    if (!e) return;
    ALint state = 0;
    alGetSourcei(e->source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED) alSourcePlay(e->source);
}

void SimpleAudioEngine::resumeAllEffects() {
    if (!_player) {
        for (auto& e : _effects) e.paused = false;
        return;
    }
    _player->reclaim();
    for (auto& e : _player->effects) {
        ALint state = 0;
        alGetSourcei(e.source, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) alSourcePlay(e.source);
    }
}

void SimpleAudioEngine::stopEffect(unsigned int soundId) {
    if (!_player) {
        _effects.erase(std::remove_if(_effects.begin(), _effects.end(), [soundId](const SilentEffect& e) { return e.id == soundId; }),
                       _effects.end());
        return;
    }
    for (size_t i = 0; i < _player->effects.size(); ++i)
        if (_player->effects[i].id == soundId) {
            _player->release(i);
            return;
        }
}

void SimpleAudioEngine::stopAllEffects() {
    if (!_player) {
        _effects.clear();
        return;
    }
    while (!_player->effects.empty()) _player->release(_player->effects.size() - 1);
}

void SimpleAudioEngine::preloadEffect(const char* filePath) {
    if (!_player) {
        std::string full;
        silentLength(filePath, full);
        return;
    }
    _player->bufferFor(*this, filePath);
}

void SimpleAudioEngine::unloadEffect(const char* filePath) {
    if (!filePath) return;
    std::string full = cocos2d::FileUtils::getInstance()->fullPathForFilename(filePath);
    _refused.erase(full);  // a refusal is forgotten: the file is read again
    if (!_player) {
        // Its effects stop, as they do with a device.
        if (!_lengths.erase(full)) return;
        _effects.erase(std::remove_if(_effects.begin(), _effects.end(), [&](const SilentEffect& e) { return e.path == full; }),
                       _effects.end());
        return;
    }
    Player& p = *_player;
    auto it = p.buffers.find(full);
    if (it == p.buffers.end()) return;
    // A buffer still on a source cannot be deleted: its effects stop.
    for (size_t i = p.effects.size(); i-- > 0;)
        if (p.effects[i].buffer == it->second) p.release(i);
    alDeleteBuffers(1, &it->second);
    p.buffers.erase(it);
}

int SimpleAudioEngine::getEffectState(unsigned int soundId) const {
    if (!_player) {
        for (auto& e : _effects)
            if (e.id == soundId) return e.paused ? 2 : 1;
        return 0;
    }
    _player->reclaim();
    Player::Effect* e = _player->find(soundId);
    if (!e) return 0;
    ALint state = 0;
    alGetSourcei(e->source, AL_SOURCE_STATE, &state);
    return state == AL_PAUSED ? 2 : 1;
}

size_t SimpleAudioEngine::getCachedEffectCount() const {
    return _player ? _player->buffers.size() : _lengths.size();
}

// --- effects without a device

double SimpleAudioEngine::silentLength(const char* filePath, std::string& full) {
    full = soundPath(filePath);
    if (full.empty()) return -1;
    auto it = _lengths.find(full);
    if (it != _lengths.end()) return it->second;
    // Counted as it is decoded, as the device would hear it.
    SoundFile file;
    sf_count_t frames = Sounds::decodeEffect(*this, filePath, full, file, nullptr);
    if (!frames) return -1;
    double length = double(frames) / file.info.samplerate;
    _lengths.emplace(full, length);
    return length;
}

SimpleAudioEngine::SilentEffect* SimpleAudioEngine::findSilent(unsigned int soundId) {
    for (auto& e : _effects)
        if (e.id == soundId) return &e;
    return nullptr;
}

void SimpleAudioEngine::update(float dt) {
    if (!(dt > 0)) return;
    if (_musicState == 1 && !_musicLoop) {
        _musicPlayed += dt;
        learnMusicLength();
        if (_musicLength >= 0 && _musicPlayed >= _musicLength) _musicState = 0;
    }
    _effects.erase(std::remove_if(_effects.begin(), _effects.end(),
                                  [dt](SilentEffect& e) {
                                      if (e.loop || e.paused) return false;
                                      e.left -= dt;
                                      return e.left <= 0;
                                  }),
                   _effects.end());
}

// The frames of the director's scheduler of the moment move the effects on
// (a scheduler put in its place takes the update over).
void SimpleAudioEngine::followFrames() {
    cocos2d::Scheduler* scheduler = cocos2d::Director::getInstance()->getScheduler();
    if (scheduler == _scheduler) return;
    stopFollowingFrames();
    if (!scheduler) return;
    _scheduler = scheduler;
    _scheduler->retain();
    _scheduler->schedulePerFrame([this](float dt) { update(dt); }, this, cocos2d::Scheduler::PRIORITY_SYSTEM, false);
}

void SimpleAudioEngine::stopFollowingFrames() {
    if (!_scheduler) return;
    _scheduler->unscheduleUpdate(this);
    _scheduler->release();
    _scheduler = nullptr;
}

void SimpleAudioEngine::setEffectsVolume(float value) {
    _effectsVolume = clampUnit(value, _effectsVolume);
    if (!_player) return;
    for (auto& e : _player->effects) alSourcef(e.source, AL_GAIN, e.gain * _effectsVolume);
}

} // namespace CocosDenshion
