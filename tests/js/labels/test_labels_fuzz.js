// The label, layer and menu natives called with random arguments and
// receivers, among them values whose conversion calls back into the API
// destructively (empties the menu, resets labels, takes nodes off the stage,
// clicks items); the process never crashes and every failure is catchable.
// Fixed seed, bounded number of calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0x1EAF5EED);
const pick = random.pick;

const CLASSES = ['Label', 'LabelAtlas', 'LabelBMFont', 'LabelTTF', 'Layer', 'LayerColor', 'LayerGradient',
                 'LayerMultiplex', 'Menu', 'MenuItem', 'MenuItemAtlasFont', 'MenuItemFont', 'MenuItemImage',
                 'MenuItemLabel', 'MenuItemSprite', 'MenuItemToggle'];

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  let objects = [];
  function refill() {
    objects = [];
    for (const name of CLASSES) objects.push(new cc[name]());
    objects.push(cc.Label.createWithSystemFont('fuzz', 'Arial', 12), cc.LabelTTF.create('t', 'Arial', 10),
                 cc.LayerGradient.create({ r: 1, g: 2, b: 3, a: 4 }, { r: 5, g: 6, b: 7, a: 8 }),
                 cc.MenuItemFont.create('m'), new cc.Node(), new cc.Texture2D());
    const menu = objects[CLASSES.indexOf('Menu')];
    menu.init();
    for (const o of objects) if (o instanceof cc.MenuItem && !o.getParent()) menu.addChild(o);
    scene.addChild(menu);
    for (const o of objects) if (o instanceof cc.Layer && !o.getParent()) scene.addChild(o);
  }
  refill();

  // Values whose conversion runs script against the objects in play.
  const hostile = [
    { valueOf() { for (const o of objects) if (o instanceof cc.Menu) o.removeAllChildren(); return 1; } },
    { toString() { for (const o of objects) if (o instanceof cc.Label) o.setString('x\ny'); return 'ab'; } },
    { valueOf() { for (const o of objects) if (o.getParent && o.getParent()) o.removeFromParent(); return 0; } },
    { valueOf() { for (const o of objects) if (o instanceof cc.MenuItem) o.activate(); return 2; } },
    { get x() { __test.gc(); return 3; }, y: 4, width: 5, height: 6, r: 1, g: 2, b: 3, a: 4 },
    function () { for (const o of objects) if (o instanceof cc.LayerMultiplex) o.switchTo(0); },
    function () { throw new Error('callback'); },
  ];
  const values = [0, 1, -1, 2.5, NaN, 1e10, -2147483648, 4294967295, '', 'labels/fixtures/digits.fnt',
                  'labels/fixtures/digits.png', 'labels/fixtures/digits_map.plist', '7', null, undefined, true,
                  {}, [], [1, 2], { x: 1, y: 2 }, { width: 30, height: 40 }, { r: 1, g: 2, b: 3, a: 4 },
                  { src: 1, dst: 0 }, { fontName: 'A', fontSize: 9, shadowEnabled: true },
                  { valueOf() { throw new Error('valueOf'); } }];
  function value() {
    const r = random();
    if (r < 0.35) return pick(objects);
    if (r < 0.5) return pick(hostile);
    if (r < 0.55) return [pick(objects), pick(objects)];
    return pick(values);
  }

  const calls = classNatives(cc, CLASSES);

  let made = 0, failed = 0;
  for (let round = 0; round < 30; ++round) {
    const [m, f] = callNatives(random, calls, () => [pick(objects), pick(objects), {}, undefined], 7, value);
    made += m;
    failed += f;
    // Touches on whatever menus are left, and frames in between.
    __core4.touch(0, [[1, 480, 320]]);
    __core4.touch(1, [[1, 470, 300]]);
    __core4.touch(2, [[1, 470, 300]]);
    if (round % 3 === 2) {
      __test.gc();
      await runFrames(1);
      refill();
    }
  }
  __test.takeReportedErrors();
  assert(made > 0 && failed > 0, 'some calls succeeded and some failed: ' + made + '/' + failed);
})();
