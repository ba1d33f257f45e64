// Ends while looped music streams on OpenAL Soft's silent device: the
// runner prints PASS and exits with status 0, the stream thread stopped
// before the sound library is torn down.
const audio = cc.AudioEngine.getInstance();
assert(!__test.takeLog().some((l) => /no sound device/.test(l)), 'the silent device opens');
audio.playMusic('audio/fixtures/beep.wav', true);
__test.sleep(30);
assertEq(audio.isMusicPlaying(), true);
