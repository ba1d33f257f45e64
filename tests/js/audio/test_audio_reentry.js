// The audio engine on OpenAL Soft's silent device (the test sets
// ALSOFT_DRIVERS=null): a track ends on time, a looped one plays on, a
// missing or undecodable sound is named once in the log and plays nothing,
// and end() called from a path's toString, a volume's valueOf or a schedule
// in the middle of streaming leaves nothing playing and nothing freed in use.
const beep = 'audio/fixtures/beep.wav';  // 0.2 s
let audio = cc.AudioEngine.getInstance();
assert(!__test.takeLog().some((l) => /no sound device/.test(l)), 'the silent device opens');

function sleepUntil(cond, ms) {
  for (let t = 0; t < ms && !cond(); t += 20) __test.sleep(20);
  return cond();
}

// music ends on time, a looped track plays past its end
audio.playMusic(beep);
assertEq([audio.isMusicPlaying(), audio.willPlayMusic()], [true, true]);
assert(sleepUntil(() => !audio.isMusicPlaying(), 2000), 'a track that ended is not playing');
assertEq(audio.willPlayMusic(), true, 'the ended track is kept');
audio.playMusic(beep, true);
__test.sleep(500);
assertEq(audio.isMusicPlaying(), true, 'a looped track plays past its end');
audio.pauseMusic();
assertEq(audio.isMusicPlaying(), false);
audio.rewindMusic();
audio.resumeMusic();
assertEq(audio.isMusicPlaying(), true);
audio.stopMusic(true);
assertEq([audio.isMusicPlaying(), audio.willPlayMusic()], [false, false]);

// failures: named once per path, the call's result as always
__test.writeFile('bad.wav', 'RIFF and nothing else');
const table = [
  ['nope.wav', /^sound "nope.wav" not found \(searched .*\)$/],
  ['bad.wav', /^sound "bad.wav" \(.*bad.wav\) cannot be decoded/],
];
for (const [path, line] of table) {
  __test.takeLog();
  const ids = [audio.playEffect(path), audio.playEffect(path, true), audio.playEffect(path)];
  assert(ids[0] > 0 && ids[1] > ids[0] && ids[2] > ids[1], path + ': every call a new id');
  audio.preloadEffect(path);
  audio.playMusic(path);
  assertEq([audio.isMusicPlaying(), audio.willPlayMusic()], [false, false], path + ': no music');
  const named = __test.takeLog().filter((l) => l.indexOf('"' + path + '"') >= 0);
  assertEq(named.length, 1, path + ' named once: ' + JSON.stringify(named));
  assert(line.test(named[0]), named[0]);
}

// end() from inside the engine's calls: the native holds its engine, the
// device is gone at once, and a fresh engine opens it again
const killers = [
  () => audio.playEffect({ toString() { cc.AudioEngine.end(); return beep; } }),
  () => audio.playEffect(beep, true, { valueOf() { cc.AudioEngine.end(); return 2; } }),
  () => audio.playMusic({ toString() { cc.AudioEngine.end(); return beep; } }, true),
  () => audio.setMusicVolume({ valueOf() { cc.AudioEngine.end(); return 0.5; } }),
  () => audio.stopEffect({ valueOf() { audio.stopAllEffects(); cc.AudioEngine.end(); return 1; } }),
  () => audio.preloadEffect({ toString() { audio.unloadEffect(beep); cc.AudioEngine.end(); return beep; } }),
];
for (const kill of killers) {
  audio = cc.AudioEngine.getInstance();
  audio.playMusic(beep, true);
  audio.playEffect(beep, true);
  kill();
  assertThrows(() => audio.isMusicPlaying(), /Invalid Native Object/);
  __test.gc();
}
audio = cc.AudioEngine.getInstance();
audio.playEffect(beep);
assertEq(audio.isMusicPlaying(), false, 'a fresh engine');

// end() from a schedule while the track streams and effects sound
(async () => {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  audio.playMusic(beep, true);
  for (let i = 0; i < 40; i++) audio.playEffect(beep, i % 2 === 0, 1 + i / 40, i / 20 - 1, 0.5);
  let ended = 0;
  scene.scheduleOnce(() => { cc.AudioEngine.end(); ended++; }, 0);
  await runFrames(3);
  assertEq(ended, 1);
  __test.sleep(100);
  const again = cc.AudioEngine.getInstance();
  again.playMusic(beep, true);
  __test.sleep(100);
  assertEq(again.isMusicPlaying(), true, 'the device opens again after end');
  cc.AudioEngine.end();
})();
