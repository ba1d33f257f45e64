// Without a sound device music that does not loop reads playing for its
// length, counted in the director's frames (1/60 s each here), and then not,
// as a device's stream runs dry: paused frames do not count, and a rewind
// plays the whole track again. A looped track plays on.
const audio = cc.AudioEngine.getInstance();
const beep = 'audio/fixtures/beep.wav';  // 0.2 s: 12 frames

// [what, loop, steps: [call before the frames, frames, playing after them]]
const rows = [
  ['a track', false, [[null, 9, true], [null, 6, false], [null, 60, false]]],
  ['a looped track', true, [[null, 60, true], ['pauseMusic', 30, false], ['resumeMusic', 30, true]]],
  ['paused frames do not count', false, [[null, 6, true], ['pauseMusic', 60, false], ['resumeMusic', 3, true], [null, 6, false]]],
  ['a rewind plays it again', false, [[null, 9, true], ['rewindMusic', 9, true], [null, 6, false]]],
  ['a track that ended stays ended', false, [[null, 15, false], ['rewindMusic', 3, false], ['resumeMusic', 3, false]]],
];

(async function () {
  for (const [what, loop, steps] of rows) {
    audio.playMusic(beep, loop);
    let frames = 0;
    for (const [call, n, playing] of steps) {
      if (call) audio[call]();
      await runFrames(n);
      frames += n;
      assertEq(audio.isMusicPlaying(), playing, what + ', after ' + frames + ' frames');
    }
    assertEq(audio.willPlayMusic(), true, what + ': the track is kept');
    audio.stopMusic(true);
  }
})();
