// Writes a FLAC file of one steady level for the tests that run the real
// program (see writeSteadyFlac): make_steady_flac PATH FRAMES [CLAIMED],
// stereo at 44.1 kHz; CLAIMED (the total its header tells) is 0, no length,
// unless given.
#include <cstdio>
#include <cstdlib>

#include "flac_header.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: make_steady_flac PATH FRAMES [CLAIMED]\n");
        return 2;
    }
    const uint64_t frames = strtoull(argv[2], nullptr, 10);
    const uint64_t claimed = argc > 3 ? strtoull(argv[3], nullptr, 10) : 0;
    if (!writeSteadyFlac(argv[1], 44100, 2, frames, claimed)) {
        fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
