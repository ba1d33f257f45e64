// The hand-written core natives (schedules, touch delegates, listener
// factories, CallFunc, menus, life cycle, retain/release) called with random
// argument counts, values and receivers, with frames running in between so
// that whatever got scheduled or registered fires: nothing crashes and every
// failure is a catchable error. A third of the arguments are hostile: their
// valueOf, toString, getters and calls free the receiver and the other
// arguments while the native converts or runs. Fixed seed, bounded number of
// calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0x1234567);
const pick = random.pick;

const director = cc.Director.getInstance();
const scheduler = director.getScheduler();
const natives = [
  ['Node', ['schedule', 'scheduleOnce', 'unschedule', 'scheduleUpdate', 'scheduleUpdateWithPriority', 'unscheduleUpdate',
            'unscheduleAllCallbacks', 'pause', 'resume', 'onEnter', 'onExit', 'onEnterTransitionDidFinish',
            'onExitTransitionDidStart', 'init', 'retain', 'release']],
  ['Scheduler', ['scheduleCallbackForTarget', 'scheduleUpdateForTarget', 'unscheduleCallbackForTarget',
                 'unscheduleUpdateForTarget', 'unscheduleAllCallbacksForTarget', 'unscheduleAllCallbacksWithMinPriority',
                 'pauseTarget', 'resumeTarget', 'isTargetPaused']],
  ['Layer', ['init']], ['Scene', ['init']], ['Menu', ['alignItemsInRows', 'alignItemsInColumns']],
  ['MenuItem', ['setCallback']], ['CallFunc', ['initWithFunction']], ['EventTouch', ['getTouches', 'setTouches']],
  ['Component', ['onEnter', 'onExit']], ['Action', ['retain', 'release']], ['EventListener', ['retain', 'release']],
].flatMap(([cls, names]) => names.map((n) => ({ fn: cc[cls].prototype[n], where: cls + '.' + n })));
for (const [obj, names] of [[cc, ['registerTargetedDelegate', 'registerStandardDelegate', 'unregisterTouchDelegate']],
                            [cc.EventListenerTouchOneByOne, ['create']], [cc.EventListenerTouchAllAtOnce, ['create']],
                            [cc.EventListenerMouse, ['create']], [cc.EventListenerKeyboard, ['create']],
                            [cc.EventListenerFocus, ['create']], [cc.Menu, ['_create']], [cc.MenuItem, ['create']],
                            [cc.MenuItemFont, ['create']], [cc.MenuItemLabel, ['create']], [cc.MenuItemSprite, ['create']],
                            [cc.MenuItemAtlasFont, ['create']], [cc.MenuItemToggle, ['_create']],
                            [cc.LayerMultiplex, ['create']], [cc.CallFunc, ['create']]]) {
  for (const n of names) natives.push({ fn: obj[n], where: n, isStatic: true });
}
natives.forEach((c) => assert(typeof c.fn === 'function', 'installed: ' + c.where));

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);
  const keeper = [];
  function objects() {
    const n = new cc.Node();
    if (random() < 0.5) scene.addChild(n);
    const list = [n, scene, scheduler, new cc.Layer(), cc.MenuItemFont.create('x'), cc.Menu._create(),
                  cc.CallFunc.create(function () {}), new cc.EventTouch(), new cc.Touch(),
                  cc.EventListenerMouse.create(), { update() {} }, {}, Object.create(cc.Node.prototype)];
    keeper.push(n);
    return list;
  }
  const fns = [function () { return true; }, function () { throw new Error('cb'); },
               function () { scene.removeAllChildren(); }, function () { this.unscheduleAllCallbacks && this.unscheduleAllCallbacks(); }];
  const plain = [0, 1, -1, 0.5, NaN, Infinity, 1e10, '', 'x', null, undefined, true, false, [], [1, 2], {},
                 { valueOf() { throw new Error('valueOf'); } }];
  let made = 0, failed = 0;
  let objs = [];
  const hostile = makeHostile(random, () => objs.filter((o) => o instanceof cc.Node && o !== scene));
  for (let round = 0; round < 30; ++round) {
    objs = objects();
    for (const c of natives) {
      for (let k = 0; k < 3; ++k) {
        const self = c.isStatic ? pick([undefined, cc, {}]) : pick(objs.concat([undefined, 7, 'str']));
        const argc = Math.floor(random() * 8);
        const args = [];
        for (let i = 0; i < argc; ++i) {
          const r = random();
          args.push(r < 0.25 ? pick(fns) : r < 0.5 ? pick(objs) : r < 0.75 ? hostile() : pick(plain));
        }
        try {
          c.fn.apply(self, args);
          ++made;
        } catch (e) {
          ++failed;
          assert(e instanceof Error || typeof e === 'string', c.where + ' threw ' + typeof e);
        }
      }
    }
    __core4.touch(0, [[round, 1, 1]]);
    __core4.touch(1, [[round, 2, 2]]);
    __core4.touch(2, [[round, 2, 2]]);
    __core4.key(round, true);
    for (const o of objs) if (o instanceof cc.MenuItem) { try { __core4.activate(o); } catch (e) {} }
    await runFrames(2);
    if (round % 5 === 4) { __test.gc(); garbageCollect(); }
    if (round % 10 === 9) scheduler.unscheduleAllCallbacks();
    __test.takeReportedErrors();
    __test.takeLog();
  }
  scheduler.unscheduleAllCallbacks();
  assert(made > 0 && failed > 0, 'some calls succeeded and some failed: ' + made + '/' + failed);
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
