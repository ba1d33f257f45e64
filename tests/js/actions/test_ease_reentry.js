// An ease's callbacks may re-initialise the ease or stop it while the ease
// is moving its inner action: the inner action being updated lives on
// through the update (run under AddressSanitizer too), and the node ends
// where finite numbers put it. Every ease class, by steps and in the frame
// loop.
const P = (x, y) => ({ x: x, y: y });
const KINDS = ['Exponential', 'Sine', 'Elastic', 'Bounce', 'Back'].flatMap((k) => ['In', 'Out', 'InOut'].map((w) => 'Ease' + k + w))
  .concat(['Quadratic', 'Quartic', 'Quintic', 'Circle', 'Cubic'].flatMap((k) => ['In', 'Out', 'InOut'].map((w) => 'Ease' + k + 'Action' + w)))
  .concat(['EaseIn', 'EaseOut', 'EaseInOut', 'EaseBezierAction']);
const RATED = { EaseIn: 2, EaseOut: 2, EaseInOut: 2 };

function makeEase(kind, inner) {
  return kind in RATED ? cc[kind].create(inner, RATED[kind]) : cc[kind].create(inner);
}
function reinit(kind, ease) {
  const fresh = cc.MoveBy.create(0.5, P(3, 0));
  if (kind in RATED) ease.initWithAction(fresh, 3);
  else ease.initWithAction(fresh);
}

// What the callback does to the ease that holds it.
const DEEDS = [
  ['re-initialises it', (kind, ease, node) => reinit(kind, ease)],
  ['stops it', (kind, ease, node) => node.stopAllActions()],
  ['re-initialises and stops it', (kind, ease, node) => { reinit(kind, ease); node.stopAllActions(); }],
];

function build(kind, deed, node) {
  let ease = null;
  const inner = cc.Sequence.create(cc.MoveBy.create(0.25, P(0, 10)),
    cc.CallFunc.create(() => { if (ease) { const e = ease; ease = null; deed(kind, e, node); } }),
    cc.MoveBy.create(0.25, P(10, 0)));
  ease = makeEase(kind, inner);
  return ease;
}

const finite = (n) => Number.isFinite(n.getPositionX()) && Number.isFinite(n.getPositionY());

for (const kind of KINDS) {
  for (const [what, deed] of DEEDS) {
    const node = new cc.Node();
    node.retain();
    const ease = build(kind, deed, node);
    ease.retain();
    ease.startWithTarget(node);
    for (let i = 0; i < 200 && !ease.isDone(); ++i) {
      ease.step(1 / 30);
      __test.gc();
    }
    assert(finite(node), kind + ' whose callback ' + what + ', by steps: ends at a finite place');
    ease.release();
    node.release();
  }
}

(async function () {
  const director = cc.Director.getInstance();
  const host = cc.Scene.create();
  director.runWithScene(host);
  await runFrames(1);
  const nodes = [];
  for (const kind of KINDS) {
    for (const [what, deed] of DEEDS) {
      const node = new cc.Node();
      host.addChild(node);
      node.runAction(build(kind, deed, node));
      nodes.push([kind + ' whose callback ' + what, node]);
    }
  }
  await waitUntil(() => nodes.every(([, n]) => n.getNumberOfRunningActions() === 0), 600, 'every ease ends');
  for (const [what, node] of nodes) assert(finite(node), what + ', frame loop: ends at a finite place');
})();
