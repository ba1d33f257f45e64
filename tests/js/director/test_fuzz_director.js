// The natives of the director, view, configuration, application, device,
// animations, components and file utilities called on their real objects
// with random argument counts and values, among them paths inside a scratch
// directory (every file native runs, the destructive ones included) and
// hostile values whose conversions call back into the same services. Every
// call either succeeds or throws a catchable error; nothing outside the
// scratch directory is touched. Fixed seed, bounded number of calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const fu = cc.FileUtils.getInstance();
const writable = fu.getWritablePath();
// Only in the runner's scratch directory (it carries the runner's marker).
const workdir = writable.slice(0, -'writable/'.length);
assert(writable.endsWith('/writable/') && fu.isFileExist(workdir + '.lv-test-workdir'),
       'runs only in a scratch directory: ' + writable);
const scratch = writable + 'fuzz/';
fu.createDirectory(scratch + 'a/b');
__test.writeFile(scratch + 'f.txt', 'text');
fu.writeToFile({ k: [1, 'v'] }, scratch + 'f.plist');

const random = fuzzRandom(0x1F2E3D4C);
const pick = random.pick;

const d = cc.Director.getInstance();
__test.openView(960, 640);
const view = d.getOpenGLView();
const savedPaths = fu.getSearchPaths();
const savedOrder = fu.getSearchResolutionsOrder();

const sf = new cc.SpriteFrame();
const anim = cc.Animation.createWithSpriteFrames([sf, sf], 0.1, 2);
anim.retain();
const frame = cc.AnimationFrame.create(sf, 1, { a: 1 });
const ownCache = new cc.AnimationCache();
const scene = cc.Scene.create();
const owner = new cc.Node();
scene.addChild(owner);
const comp = new cc.Component();
owner.addComponent(comp);
scene.retain();

const paths = [scratch + 'a', scratch + 'a/b', scratch + 'f.txt', scratch + 'f.plist', scratch + 'g.plist',
               scratch + 'new/dir', scratch, 'f.txt', 'x', 'hd', '', scratch + 'a\u0000b'];
const hostile = [
  { valueOf() { d.resetMatrixStack(); d.pushMatrix(0); return 1; } },
  { toString() { fu.purgeCachedEntries(); fu.setSearchPaths([scratch]); return scratch + 'h.txt'; } },
  { toString() { fu.removeDirectory(scratch + 'a'); fu.createDirectory(scratch + 'a/b'); return scratch + 'a/b'; } },
  { valueOf() { view.setDesignResolutionSize(480, 320, 2); return 2; } },
  { valueOf() { cc.AnimationCache.getInstance().removeAnimation('k'); ownCache.addAnimation(anim, 'k'); return 0; } },
  { get x() { d.popMatrix(0); return 1; }, y: 2, get width() { view.setFrameSize(800, 600); return 3; }, height: 4 },
  { toString() { owner.removeAllComponents(); return 'comp'; } },
  { valueOf() { cc.Configuration.getInstance().setValue('k', 1); d.setNotificationNode(new cc.Node()); return 3; } },
  [sf, { get 0() { anim.setFrames([]); return sf; } }, frame],
];
const values = [0, 1, -1, 2.5, NaN, Infinity, 1e10, '', 'text', '12', null, undefined, true, {}, [], [1, 2],
                new Array(16).fill(1), { x: 1, y: 2 }, { width: 3, height: 4 }, [sf, frame, {}], { a: [1, 'b'] },
                { valueOf() { throw new Error('valueOf'); } }, sf, frame, anim, comp, owner, function () {}];
const value = () => { const r = random(); return r < 0.35 ? pick(paths) : r < 0.55 ? pick(hostile) : pick(values); };

const targets = [
  [cc.Director, () => d, ['end', 'restart', 'stopAnimation', 'mainLoop', 'drawScene', 'popScene', 'popToRootScene',
                          'popToSceneStackLevel', 'replaceScene', 'runWithScene', 'pushScene', 'setScheduler', 'pause',
                          'setOpenGLView', 'setActionManager', 'setEventDispatcher']],
  [cc.GLView, () => view, []],
  [cc.FileUtils, () => fu, []],
  [cc.Configuration, () => cc.Configuration.getInstance(), []],
  [cc.Application, () => cc.Application.getInstance(), []],
  [cc.Animation, () => anim, []],
  [cc.AnimationFrame, () => frame, []],
  [cc.AnimationCache, () => pick([ownCache, cc.AnimationCache.getInstance()]), []],
  [cc.Component, () => comp, []],
];
let made = 0, failed = 0;
for (let round = 0; round < 30; ++round) {
  for (const [C, receiver, spare] of targets) {
    for (const m of Object.getOwnPropertyNames(C.prototype)) {
      if (m === 'constructor' || m === '__nativeObj' || m === 'ctor' || spare.indexOf(m) >= 0) continue;
      const argc = Math.floor(random() * 5);
      const args = [];
      for (let i = 0; i < argc; ++i) args.push(value());
      try {
        C.prototype[m].apply(receiver(), args);
        ++made;
      } catch (e) {
        ++failed;
      }
    }
    for (const m of Object.getOwnPropertyNames(C)) {
      if (typeof C[m] !== 'function' || m === 'destroyInstance' || m === 'setDelegate') continue;
      const args = [];
      for (let i = Math.floor(random() * 3); i > 0; --i) args.push(value());
      try { C[m].apply(C, args); ++made; } catch (e) { ++failed; }
    }
  }
  if (round % 5 === 4) __test.gc();
}
__test.takeReportedErrors();
assert(made > 0 && failed > 0, 'some calls succeeded and some failed: ' + made + '/' + failed);

// Everything the calls touched is inside the scratch directory.
assert(fu.isFileExist(workdir + '.lv-test-workdir'), 'the scratch marker is still there');
fu.setSearchPaths(savedPaths);
fu.setSearchResolutionsOrder(savedOrder);
fu.setWritablePath(writable);
fu.setDefaultResourceRootPath(workdir);
d.resetMatrixStack();
anim.release();
scene.release();
