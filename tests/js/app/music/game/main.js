// Tracks of one frame looped as music, with the calls a game makes from its
// frames: playMusic, then isMusicPlaying every frame, pauseMusic on a
// track's 30th frame and resumeMusic on its 45th, 90 frames a track. One line
// a track ("music: res/frame768k.wav: ..."), then "music: done" and the end.
var director = cc.Director.getInstance();
var audio = cc.AudioEngine.getInstance();
var tracks = ['res/frame768k.wav', 'res/frame48k.wav'];
var track = -1, frame = 0, wrong = 0;

function start(index) {
  track = index;
  frame = 0;
  wrong = 0;
  audio.playMusic(tracks[index], true);
}

var scene = new cc.Scene();
scene.update = function () {
  if (track < 0) return start(0);
  ++frame;
  if (frame === 30) audio.pauseMusic();
  if (frame === 45) audio.resumeMusic();
  var playing = audio.isMusicPlaying();
  if (playing !== (frame < 30 || frame >= 45)) ++wrong;
  if (frame < 90) return;
  cc.log('music: ' + tracks[track] + ': 90 frames; wrong states ' + wrong);
  if (track + 1 < tracks.length) return start(track + 1);
  audio.stopMusic();
  cc.log('music: done');
  director.end();
};
scene.scheduleUpdate();
director.runWithScene(scene);
cc.log('music: ready');
