// The audio engine's state machine without a sound device (music, effects,
// volumes, ids, pause and resume), its end and a fresh instance, the
// renamed natives' messages, and the plist parser's init.
const audio = cc.AudioEngine.getInstance();
assert(audio === cc.AudioEngine.getInstance(), 'one instance');
assertThrows(() => new cc.AudioEngine());
assertThrows(() => cc.AudioEngine.getInstance(1), 'js_cocos2dx_SimpleAudioEngine_getInstance : wrong number of arguments');

// music
const theme = 'audio/fixtures/beep.wav';
assertEq([audio.isMusicPlaying(), audio.willPlayMusic()], [false, false]);
audio.playMusic(theme, true);
assertEq([audio.isMusicPlaying(), audio.willPlayMusic()], [true, true]);
audio.pauseMusic();
assertEq(audio.isMusicPlaying(), false, 'paused');
audio.resumeMusic();
assertEq(audio.isMusicPlaying(), true, 'resumed');
audio.rewindMusic();
audio.stopMusic();
assertEq([audio.isMusicPlaying(), audio.willPlayMusic()], [false, true], 'stopped, data kept');
audio.stopMusic(true);
assertEq(audio.willPlayMusic(), false, 'stopped with the data released');
__test.takeLog();
audio.playMusic(5);
assert(__test.takeLog().some((l) => /^sound "5" not found/.test(l)), 'a number is a path too');
// A track that cannot be played does not play, as with a device.
__test.writeFile('bad.ogg', 'OggS, but not a sound');
for (const path of ['missing.ogg', 'bad.ogg']) {
  audio.playMusic(theme);
  audio.playMusic(path, true);
  assertEq([audio.isMusicPlaying(), audio.willPlayMusic()], [false, false], path);
  audio.preloadMusic(path);
  assertEq(audio.willPlayMusic(), false, path + ' preloaded');
}
assertThrows(() => audio.stopMusic(true, 1), /js_cocos2dx_SimpleAudioEngine_stopBackgroundMusic : wrong number of arguments: 2, was expecting 0/);
assertThrows(() => audio.playMusic(), /js_cocos2dx_SimpleAudioEngine_playBackgroundMusic : wrong number of arguments: 0, was expecting 1/);

// volumes
audio.setMusicVolume('0.5');
assertEq(audio.getMusicVolume(), 0.5);
audio.setEffectsVolume(0.25);
assertEq(audio.getEffectsVolume(), 0.25);

// effects: every play a new id
const a = audio.playEffect('a.wav');
const b = audio.playEffect('b.wav', true, 1.5);
const c = audio.playEffect('c.wav', false, 1, 0, 0.5);
assert(a > 0 && b > a && c > b, 'ids grow: ' + [a, b, c]);
audio.pauseEffect(b);
audio.stopEffect(c);
audio.pauseAllEffects();
audio.resumeEffect(a);
audio.resumeAllEffects();
audio.stopAllEffects();
audio.preloadEffect('a.wav');
audio.unloadEffect('a.wav');
audio.preloadMusic(theme);
assertEq(audio.willPlayMusic(), true, 'preloaded');
assertThrows(() => audio.playEffect(), /js_cocos2dx_SimpleAudioEngine_playEffect : wrong number of arguments: 0, was expecting 1/);
assertThrows(() => audio.playEffect(1, 2, 3, 4, 5, 6), /wrong number of arguments: 6, was expecting 1/);
assertThrows(() => audio.stopEffect('x'), 'js_cocos2dx_SimpleAudioEngine_stopEffect : Error processing arguments');
assertThrows(() => audio.setMusicVolume.call({}, 1), 'js_cocos2dx_SimpleAudioEngine_setBackgroundMusicVolume : Invalid Native Object');

// end: the old object loses its engine; getInstance makes a fresh one
cc.AudioEngine.end();
assertThrows(() => audio.isMusicPlaying(), 'js_cocos2dx_SimpleAudioEngine_isBackgroundMusicPlaying : Invalid Native Object');
assertThrows(() => cc.AudioEngine.end(1), 'js_cocos2dx_SimpleAudioEngine_end : wrong number of arguments');
const fresh = cc.AudioEngine.getInstance();
assert(fresh !== audio, 'a fresh instance');
assertEq([fresh.isMusicPlaying(), fresh.getMusicVolume(), fresh.getEffectsVolume()], [false, 1, 1], 'fresh state');
cc.AudioEngine.end();
cc.AudioEngine.end();
__test.gc();
assertEq(cc.AudioEngine.getInstance().willPlayMusic(), false);

// the plist parser
const parser = cc.PlistParser.getInstance();
assertEq(parser.init('UTF-8'), true);
assertThrows(() => parser.init(), /js_cocos2dx_SAXParser_init : wrong number of arguments: 0, was expecting 1/);
assertThrows(() => new cc.PlistParser());
