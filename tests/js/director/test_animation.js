// Frame animations: animation frames with units and user information,
// animations from sprite frames or animation frames (with their delays, loops
// and restore flag), copies, the named cache (shared and own), animation
// property lists in both formats, and the telling rows' errors.
const near = (a, b) => Math.abs(a - b) < 1e-6;
const sf1 = new cc.SpriteFrame(), sf2 = new cc.SpriteFrame(), sf3 = new cc.SpriteFrame();

// --- AnimationFrame
const af = cc.AnimationFrame.create(sf1, 2, { a: 1, b: 'x', list: [1, true] });
assert(af instanceof cc.AnimationFrame);
assert(af.getSpriteFrame() === sf1);
assertEq(af.getDelayUnits(), 2);
assertEq(af.getUserInfo(), { a: 1, b: 'x', list: [1, true] });
const info = af.getUserInfo();
info.a = 5;
assertEq(af.getUserInfo().a, 1, 'the user information read is a copy');
af.setUserInfo(null);
assertEq(af.getUserInfo(), {}, 'null gives an empty map');
af.setUserInfo(undefined);
assertEq(af.getUserInfo(), {});
af.setUserInfo({ k: 'v' });
af.setDelayUnits(3);
af.setSpriteFrame(sf2);
assert(af.getSpriteFrame() === sf2);
const afCopy = af.clone();
assert(afCopy !== af && afCopy instanceof cc.AnimationFrame);
assert(afCopy.getSpriteFrame() === sf2, 'a copy shows the same sprite frame');
assertEq([afCopy.getDelayUnits(), afCopy.getUserInfo()], [3, { k: 'v' }]);
const plain = new cc.AnimationFrame();
assertEq([plain.getDelayUnits(), plain.getSpriteFrame(), plain.getUserInfo()], [1, null, {}]);
assertEq(plain.initWithSpriteFrame(sf3, 0.5, { n: 1 }), true);
assertEq([plain.getDelayUnits(), plain.getUserInfo()], [0.5, { n: 1 }]);
assert(plain.getSpriteFrame() === sf3);

// --- Animation from sprite frames: one unit per frame; unusable elements dropped
const a = cc.Animation.createWithSpriteFrames([sf1, {}, sf2, 7, sf3], 0.1, 3);
assert(a instanceof cc.Animation);
const frames = a.getFrames();
assertEq(frames.length, 3, 'a plain object and a number are not frames');
assert(frames[0].getSpriteFrame() === sf1 && frames[2].getSpriteFrame() === sf3);
assertEq(frames.map((f) => f.getDelayUnits()), [1, 1, 1]);
assertEq(a.getLoops(), 3);
assert(near(a.getDelayPerUnit(), 0.1));
assertEq(a.getTotalDelayUnits(), 3);
assert(near(a.getDuration(), 0.3), 'duration: ' + a.getDuration());
assertEq(a.getRestoreOriginalFrame(), false);
frames.pop();
assertEq(a.getFrames().length, 3, 'the array read is a copy');

// Defaults: delay 0, one loop.
const d1 = cc.Animation.createWithSpriteFrames([sf1]);
assertEq([d1.getDelayPerUnit(), d1.getLoops(), d1.getFrames().length], [0, 1, 1]);
const d2 = cc.Animation.createWithSpriteFrames([sf1, sf2], 0.25);
assertEq([d2.getDelayPerUnit(), d2.getLoops(), d2.getDuration()], [0.25, 1, 0.5]);

// --- Animation from animation frames: their own units
const fa = cc.AnimationFrame.create(sf1, 1, null), fb = cc.AnimationFrame.create(sf2, 3, { tag: 'b' });
const b = cc.Animation.createWithAnimationFrames([fa, fb], 0.5);
assertEq([b.getLoops(), b.getTotalDelayUnits(), b.getDuration()], [1, 4, 2]);
assert(b.getFrames()[1] === fb, 'the frames are the ones given');
const b3 = cc.Animation.createWithAnimationFrames([fa, fb], 0.5, 4);
assertEq(b3.getLoops(), 4);
const empty = cc.Animation.createWithAnimationFrames();
assert(empty instanceof cc.Animation);
assertEq([empty.getFrames(), empty.getTotalDelayUnits(), empty.getDuration(), empty.getLoops()], [[], 0, 0, 1]);

// Adding frames one by one; setters.
empty.addSpriteFrame(sf3);
empty.addSpriteFrameWithTexture(new cc.Texture2D(), { x: 0, y: 0, width: 4, height: 4 });
__test.writeFile('frames/f1.png', 'not really an image');
empty.addSpriteFrameWithFile('frames/f1.png');
empty.addSpriteFrameWithFile('frames/missing.png');
assertEq(empty.getFrames().length, 3, 'a missing file adds no frame');
assertEq(empty.getTotalDelayUnits(), 3);
assert(empty.getFrames()[2].getSpriteFrame() instanceof cc.SpriteFrame);
empty.setDelayPerUnit(0.2);
assert(near(empty.getDuration(), 0.6));
empty.setFrames([fb, {}, fa]);
assertEq(empty.getTotalDelayUnits(), 4, 'setFrames recounts the units');
empty.setRestoreOriginalFrame('yes');
assertEq(empty.getRestoreOriginalFrame(), true);
empty.setLoops(-1);
assertEq(empty.getLoops(), 4294967295, 'loops are unsigned 32-bit');
empty.setLoops(2.9);
assertEq(empty.getLoops(), 2);
assertEq(empty.initWithSpriteFrames([sf1, sf2]), true);
assertEq([empty.getFrames().length, empty.getDelayPerUnit(), empty.getLoops()], [2, 0, 1]);
assertEq(empty.initWithAnimationFrames([fb], 2, 5), true);
assertEq([empty.getFrames().length, empty.getDuration(), empty.getLoops()], [1, 6, 5]);
assertEq(new cc.Animation().init(), true);

// Copies: new frames showing the same sprite frames, same settings.
b3.setRestoreOriginalFrame(true);
const copy = b3.clone();
assert(copy !== b3 && copy instanceof cc.Animation);
assertEq([copy.getLoops(), copy.getDelayPerUnit(), copy.getTotalDelayUnits(), copy.getRestoreOriginalFrame()],
         [4, 0.5, 4, true]);
assert(copy.getFrames()[1] !== fb && copy.getFrames()[1].getSpriteFrame() === sf2);
assertEq(copy.getFrames()[1].getUserInfo(), { tag: 'b' });

// --- the cache
const cache = cc.AnimationCache.getInstance();
assert(cache === cc.AnimationCache.getInstance(), 'one shared cache object');
cache.addAnimation(b, 'walk');
assert(cache.getAnimation('walk') === b);
assertEq(cache.getAnimation('nothing'), null);
cache.addAnimation(b3, 'walk');
assert(cache.getAnimation('walk') === b3, 'a name is replaced');
const own = new cc.AnimationCache();
assertEq(own.init(), true);
assertEq(own.getAnimation('walk'), null, 'an own cache is another cache');
own.addAnimation(a, 'walk');
assert(own.getAnimation('walk') === a && cache.getAnimation('walk') === b3);
cache.removeAnimation('walk');
assertEq(cache.getAnimation('walk'), null);
cache.removeAnimation('walk');

// An animation the cache holds outlives the script's hold on it.
(function () {
  cache.addAnimation(cc.Animation.createWithSpriteFrames([sf1, sf2], 0.3), 'kept');
})();
__test.gc();
assertEq(cache.getAnimation('kept').getFrames().length, 2);

// Property lists: format 1 (frame names and a delay) and format 2 (frame
// dictionaries); a frame name is a sprite frame of the cache or an image file.
__test.writeFile('frames/f2.png', 'x');
__test.writeFile('anims1.plist', `<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>animations</key><dict>
    <key>blink</key><dict>
      <key>frames</key><array><string>frames/f1.png</string><string>frames/f2.png</string><string>frames/none.png</string></array>
      <key>delay</key><real>0.25</real>
    </dict>
    <key>ghost</key><dict>
      <key>frames</key><array><string>frames/none.png</string></array>
      <key>delay</key><real>1</real>
    </dict>
  </dict>
</dict></plist>`);
cache.addAnimations('anims1.plist');
const blink = cache.getAnimation('blink');
assert(blink instanceof cc.Animation, 'format 1 read');
assertEq([blink.getFrames().length, blink.getDelayPerUnit(), blink.getLoops()], [2, 0.25, 1]);
assertEq(cache.getAnimation('ghost'), null, 'an animation without any frame found is not added');

__test.writeFile('anims2.plist', `<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>properties</key><dict><key>format</key><integer>2</integer></dict>
  <key>animations</key><dict>
    <key>run</key><dict>
      <key>delayPerUnit</key><real>0.1</real>
      <key>loops</key><integer>3</integer>
      <key>restoreOriginalFrame</key><true/>
      <key>frames</key><array>
        <dict><key>spriteframe</key><string>frames/f1.png</string><key>delayUnits</key><integer>2</integer></dict>
        <dict><key>spriteframe</key><string>frames/f2.png</string><key>delayUnits</key><real>1.5</real>
              <key>notification</key><dict><key>step</key><string>left</string></dict></dict>
      </array>
    </dict>
  </dict>
</dict></plist>`);
cache.addAnimations('anims2.plist');
const run = cache.getAnimation('run');
assert(run instanceof cc.Animation, 'format 2 read');
assertEq([run.getLoops(), run.getRestoreOriginalFrame(), run.getTotalDelayUnits()], [3, true, 3.5]);
assert(near(run.getDelayPerUnit(), 0.1));
assertEq(run.getFrames().map((f) => f.getDelayUnits()), [2, 1.5]);
assertEq(run.getFrames()[1].getUserInfo(), { step: 'left' });
cache.addAnimations('no-such.plist');

// A dictionary already in memory.
cache.addAnimationsWithDictionary({ properties: { format: 2 }, animations: {
  hop: { delayPerUnit: 0.5, frames: [{ spriteframe: 'frames/f2.png', delayUnits: 4 }] } } }, 'memory');
assertEq(cache.getAnimation('hop').getDuration(), 2);
cache.addAnimationsWithDictionary(null, 'nothing');
cache.addAnimationsWithDictionary({ animations: 5 }, 'nothing');

// --- errors and telling rows
const errors = [
  [() => cc.Animation.createWithAnimationFrames([fa]), 'js_cocos2dx_Animation_create : wrong number of arguments'],
  [() => cc.Animation.createWithAnimationFrames(5, 0.1), 'js_cocos2dx_Animation_create : wrong number of arguments'],
  [() => cc.Animation.createWithAnimationFrames([fa], 0.1, 'x'), 'js_cocos2dx_Animation_create : wrong number of arguments'],
  [() => cc.Animation.createWithAnimationFrames([fa], 0.1, 1, 2), 'js_cocos2dx_Animation_create : wrong number of arguments'],
  [() => cc.Animation.createWithSpriteFrames(5), 'js_cocos2dx_Animation_createWithSpriteFrames : Error processing arguments'],
  [() => cc.Animation.createWithSpriteFrames(), 'js_cocos2dx_Animation_createWithSpriteFrames : wrong number of arguments'],
  [() => cc.Animation.createWithSpriteFrames([sf1], 1, 1, 1), 'js_cocos2dx_Animation_createWithSpriteFrames : wrong number of arguments'],
  [() => a.initWithSpriteFrames([sf1], 1, 1, 1), 'js_cocos2dx_Animation_initWithSpriteFrames : wrong number of arguments: 4, was expecting 1'],
  [() => a.setLoops('abc'), 'js_cocos2dx_Animation_setLoops : Error processing arguments'],
  [() => a.addSpriteFrame(null), 'js_cocos2dx_Animation_addSpriteFrame : Error processing arguments'],
  [() => a.addSpriteFrame(fa), 'js_cocos2dx_Animation_addSpriteFrame : Error processing arguments'],
  [() => a.addSpriteFrame({}), 'Invalid Native Object'],
  [() => a.setFrames(3), 'js_cocos2dx_Animation_setFrames : Error processing arguments'],
  [() => cc.AnimationFrame.create(sf1, 2), 'js_cocos2dx_AnimationFrame_create : wrong number of arguments'],
  [() => cc.AnimationFrame.create({}, 1, null), 'Invalid Native Object'],
  [() => cc.AnimationFrame.create(sf1, 1, 7), 'js_cocos2dx_AnimationFrame_create : Error processing arguments'],
  [() => af.setUserInfo(5), 'js_cocos2dx_AnimationFrame_setUserInfo : Error processing arguments'],
  [() => af.getUserInfo(1), 'js_cocos2dx_AnimationFrame_getUserInfo : wrong number of arguments'],
  [() => cache.addAnimation(5, 'x'), 'js_cocos2dx_AnimationCache_addAnimation : Error processing arguments'],
  [() => cache.addAnimations(), 'js_cocos2dx_AnimationCache_addAnimationsWithFile : wrong number of arguments: 0, was expecting 1'],
  [() => cache.addAnimationsWithDictionary(3, 'x'), 'js_cocos2dx_AnimationCache_addAnimationsWithDictionary : Error processing arguments'],
  [() => cc.AnimationCache.getInstance(1), 'js_cocos2dx_AnimationCache_getInstance : wrong number of arguments'],
  [() => cc.Animation.prototype.getLoops.call(af), 'js_cocos2dx_Animation_getLoops : Invalid Native Object'],
  [() => cc.AnimationFrame.prototype.clone.call({}), 'js_cocos2dx_AnimationFrame_clone : Invalid Native Object'],
];
for (const [fn, message] of errors) assertThrows(fn, message);
assertEq(a.getLoops(), 3, 'failed calls changed nothing');
assertEq(a.getFrames().length, 3);
assertEq(typeof cc.Animation.create, 'undefined', 'cc.Animation has no create');

// The shared cache can go; its old script object then has no native.
cc.AnimationCache.destroyInstance();
assertThrows(() => cache.getAnimation('run'), 'js_cocos2dx_AnimationCache_getAnimation : Invalid Native Object');
const fresh = cc.AnimationCache.getInstance();
assert(fresh !== cache, 'a new shared cache');
assertEq(fresh.getAnimation('run'), null);
assert(own.getAnimation('walk') === a, 'own caches are not touched');
