// Every extension native on `cc` (scroll view, table view and cell rows, the
// delegate and data-source natives, cc.TableView.create) called with random
// argument counts and values on paired, unpaired and wrong-class receivers
// must succeed or throw a catchable error; then tables whose data sources
// and delegates reload, remove, reparent and free the table while it asks
// them, scrolled by offsets, tweens and touches. Fixed seed, bounded calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/hostile.js');

require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0xE7E7E7E7);
const pick = random.pick;

__test.openView(960, 640);
const H = cc.Director.getInstance().getWinSize().height;
const size = (width, height) => ({ width, height });
const plainSource = {
  numberOfCellsInTableView() { return 20; },
  cellSizeForTable() { return size(50, 10); },
  tableCellAtIndex(t) { return t.dequeueCell() || cc.TableViewCell.create(); },
};
const instances = [cc.ScrollView.create(), cc.ScrollView.create(size(40, 40)), cc.TableView.create(plainSource, size(50, 40)),
                   new cc.TableView(), new cc.ScrollView(), cc.TableViewCell.create(), new cc.TableViewCell(), cc.Node.create()];
const values = [0, 1, -1, 2, 1e10, -1e10, NaN, Infinity, '', 'x', 'zoomScale', null, undefined, true, false, {}, [],
                { x: 5, y: -5 }, size(30, 30), size(-1, NaN), plainSource, function () { return 1; },
                function () { throw new Error('cb'); }, { valueOf() { throw new Error('valueOf'); } },
                { get numberOfCellsInTableView() { throw new Error('getter'); } },
                Object.create(cc.TableView.prototype)];
function value() { return random() < 0.4 ? pick(instances) : pick(values); }

const calls = classCalls(cc, ['ScrollView', 'TableView', 'TableViewCell']);
assert(calls.length >= 60, 'the natives are installed: ' + calls.length);

let made = 0, failed = 0;
for (let round = 0; round < 16; ++round) {
  const [m, f] = callNatives(random, calls, () => [pick(instances), pick(instances), {}, undefined, 3, cc.ScrollView.prototype],
                             5, value);
  made += m; failed += f;
  if (round % 4 === 3) __test.gc();
}
expectMadeAndFailed(made, failed);

(async function () {
  const scene = await runningScene();
  let victims = [];
  const hostile = makeHostile(random, () => victims);
  let destroyed = 0;
  for (let round = 0; round < 6; ++round) {
    victims = [];
    for (let i = 0; i < 4; ++i) {
      let table = null;
      const harm = () => {
        const v = pick(victims);
        try {
          pick([() => v.removeFromParent(), () => v.reloadData(), () => v.removeCellAtIndex(pick([0, 1, 2])),
                () => v.insertCellAtIndex(1), () => v.setDataSource(pick([plainSource, source])),
                () => v.setDelegate(delegate), () => v.setContentOffset({ x: 0, y: -30 }),
                () => v.setVerticalFillOrder(pick([0, 1])), () => v.getContainer().removeAllChildren(),
                () => v.dequeueCell(), () => __test.gc()])();
        } catch (e) { /* gone */ }
      };
      const source = {
        numberOfCellsInTableView() { if (random() < 0.1) harm(); return pick([0, 3, 30, -1, 'x', -1e12]); },
        tableCellSizeForIndex(t, idx) { if (random() < 0.1) harm(); return pick([size(50, 10), size(0, 0), null, size(-5, NaN)]); },
        tableCellAtIndex(t, idx) {
          if (random() < 0.15) harm();
          return pick([() => t.dequeueCell() || cc.TableViewCell.create(), () => cc.Node.create(), () => null,
                       () => t.cellAtIndex(0), () => pick(victims), () => cc.TableViewCell.create()])();
        },
      };
      const delegate = {
        scrollViewDidScroll: harm, tableCellWillRecycle: harm, tableCellTouched: harm,
        tableCellHighlight: harm, tableCellUnhighlight: harm,
      };
      try {
        table = cc.TableView.create(source, size(60, 40), pick([cc.Node.create(), cc.Layer.create()]));
      } catch (e) { ++destroyed; }
      if (!table) continue;
      table.setPosition(60 * i, 10);
      table.setDelegate(delegate);
      scene.addChild(table);
      victims.push(table);
    }
    for (let k = 0; k < 10; ++k) {
      const v = pick(victims);
      let p = { x: 0, y: 0 };
      try { p = v.convertToWorldSpace({ x: 20, y: 20 }); } catch (e) { /* gone */ }
      __core4.touch(0, [[1, p.x, H - p.y]]);
      __core4.touch(1, [[1, p.x, H - p.y - 15]]);
      __core4.touch(pick([2, 3]), [[1, p.x, H - p.y - 15]]);
      try { v.setContentOffsetInDuration({ x: 0, y: -random() * 200 }, 0.05); } catch (e) { /* gone */ }
    }
    await runFrames(2);
    destroyed += callDestructive(random, calls, victims, instances, 3, hostile, value);
    await runFrames(6);
    __test.gc();
    for (const v of victims) { try { v.removeFromParent(); } catch (e) { /* freed */ } }
  }
  assert(destroyed > 0, 'some destructive calls failed cleanly');
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
