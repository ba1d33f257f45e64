// Sprite frames looked up by name as games do, run by the script test runner
// of any build (bench/bench_frames_until_null.sh runs it on two side by
// side): the time taken and the lines logged. Prints only; nothing here is a
// test.
//   0. the frames added to the cache (addSpriteFrame, 2 000 then 10 000);
//   1. 50 animations of 40 frames (2 000 frames in the cache), each
//      collected by asking getSpriteFrame("<anim>_run_01.png"), "_02", ...
//      until the answer is null;
//   2. with 10 000 frames in the cache, 100 names one letter off a frame's
//      asked of getSpriteFrame, then of createWithSpriteFrameName (which
//      needs the frame to draw: its line names the near frame);
//   3. 200 animations probed in one frame, among the 10 000 frames.
const cache = cc.SpriteFrameCache.getInstance();
const texture = new cc.Texture2D();
const frame = cc.SpriteFrame.createWithTexture(texture, { x: 0, y: 0, width: 8, height: 8 });
const pad = (n) => (n < 10 ? '0' : '') + n;

function addAnimations(prefix, count, frames) {
  for (let a = 0; a < count; ++a)
    for (let i = 1; i <= frames; ++i) cache.addSpriteFrame(frame, prefix + a + '_run_' + pad(i) + '.png');
}

function collect(prefix, animations) {
  let found = 0;
  for (let a = 0; a < animations; ++a)
    for (let i = 1; cache.getSpriteFrame(prefix + a + '_run_' + pad(i) + '.png'); ++i) ++found;
  return found;
}

function timed(what, body) {
  __test.takeLog();
  const t0 = Date.now();
  const result = body();
  const ms = Date.now() - t0;
  const lines = __test.takeLog();
  const bytes = lines.reduce((n, l) => n + l.length + 1, 0);
  console.log(what + ': ' + ms + ' ms, ' + lines.length + ' lines (' + bytes + ' bytes)' +
              (result !== undefined ? ', ' + result : '') + (lines.length ? '; first: ' + lines[0].slice(0, 160) : ''));
}

timed('2 000 frames added', () => addAnimations('walk', 50, 40));
timed('50 animations of 40 frames collected until null (2 000 frames)', () => collect('walk', 50) + ' frames found');

cache.removeSpriteFrames();
timed('10 000 frames added', () => addAnimations('anim', 250, 40));
timed('10 000 frames: 100 getSpriteFrame misses one letter off', () => {
  for (let i = 0; i < 100; ++i) cache.getSpriteFrame('anim' + i + '_run_42.png');
});
timed('10 000 frames: 100 createWithSpriteFrameName misses one letter off', () => {
  for (let i = 0; i < 100; ++i) cc.Sprite.createWithSpriteFrameName('anim' + i + '_run_43.png');
});
timed('10 000 frames: 200 animations probed until null in one frame', () => collect('anim', 200) + ' frames found');
