// Without a sound device, a track whose header gives no length (1 s: more
// than is counted at once) has its length counted on the engine's own
// thread: it reads playing through its second, and stopped once the count
// is in and the second has gone by (frames of 1/60 s). end(), a stop or
// another track from inside the engine's calls (a path's toString, a
// volume's valueOf) drops the count in progress, frees nothing in use, and
// the next engine counts afresh.
const track = 'audio/fixtures/steady1s_unknown.flac';
let audio = cc.AudioEngine.getInstance();

function endsAfterItsSecond(what) {
  return (async function () {
    audio.playMusic(track);
    await runFrames(55);
    assertEq(audio.isMusicPlaying(), true, what + ': plays through its second');
    await runFrames(10);
    // The count may still be under way on a loaded machine.
    for (let i = 0; i < 250 && audio.isMusicPlaying(); ++i) __test.sleep(20);
    assertEq(audio.isMusicPlaying(), false, what + ': over once its length is known');
    assertEq(audio.willPlayMusic(), true, what + ': the track is kept');
  })();
}

const killers = [
  () => audio.playMusic({ toString() { cc.AudioEngine.end(); return track; } }),
  () => audio.playMusic({ toString() { audio.playMusic(track); return track; } }),
  () => audio.playMusic({ toString() { audio.stopMusic(true); cc.AudioEngine.end(); return track; } }),
  () => audio.setMusicVolume({ valueOf() { audio.playMusic(track); cc.AudioEngine.end(); return 0.5; } }),
  () => { audio.pauseMusic(); cc.AudioEngine.end(); },
];

(async function () {
  await endsAfterItsSecond('the first play');
  await endsAfterItsSecond('played again');
  for (const kill of killers) {
    audio = cc.AudioEngine.getInstance();
    audio.playMusic(track);
    kill();
    audio = cc.AudioEngine.getInstance();
    await endsAfterItsSecond(kill.toString());
  }
})();
