// Sounds asked for while the runner has no file descriptor left (on OpenAL
// Soft's silent device): each file is named once with the cause and plays
// nothing, and nothing of it is kept, so music of the same file plays as
// soon as descriptors are back. (Effects have no state a script can read:
// audio/listen hears them.)
const audio = cc.AudioEngine.getInstance();
const effect = 'audio/fixtures/beep.wav';
const music = 'audio/fixtures/steady1s_unknown.flac';

// Each way music is asked for, and whether it then plays.
const asks = [
  ['playMusic', () => audio.playMusic(music)],
  ['preloadMusic, then playMusic', () => { audio.preloadMusic(music); audio.playMusic(music); }],
];
function plays(ask) {
  ask();
  const on = audio.isMusicPlaying();
  audio.stopMusic(true);
  return on;
}

const lines = [effect, music].map((p) => 'sound "' + p + '" (' + __test.fullPath(p) + ') cannot be opened (too many open files)');
__test.takeLog();
let spent, whileSpent;
try {
  spent = __test.spendDescriptors() > 0;
  audio.playEffect(effect);
  audio.preloadEffect(effect);
  whileSpent = asks.map(([, ask]) => plays(ask));
} finally {
  __test.returnDescriptors();
}
assert(spent, 'every descriptor spent');
asks.forEach(([name], i) => assertEq(whileSpent[i], false, name + ' without a descriptor'));
assertEq(__test.takeLog().filter((l) => /^sound /.test(l)), lines, 'each file named once, with the cause');

asks.forEach(([name, ask]) => assertEq(plays(ask), true, name + ' once descriptors are back'));
audio.playEffect(effect);
assertEq(__test.takeLog().filter((l) => /^sound /.test(l)), [], 'nothing more is named');
cc.AudioEngine.end();
