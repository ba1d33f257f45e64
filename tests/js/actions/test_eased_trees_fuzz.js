// An eased action tree ends where its plain run ends, and each callback in it
// is called as often as in the plain run, however it is nested. Random nests
// of sequences, spawns, repeats and reversed actions over moves, turns,
// scales, jumps, fades, waits and callbacks (parts of no time and very short
// ones among them) run plain and under every ease: stepped by hand in even
// and uneven steps, wound back and forth by hand, at a speed, and in the
// director's frame loop. Every run's end state must match the plain run's
// (within a small tolerance) and every callback must be called exactly once
// for each run of it the tree makes (the product of the repeats around it).
// Then trees whose callbacks call back into the API destructively, and whose
// arguments do from their conversions, must only run to an end.
//
// Parallel branches of a spawn share the node's position (moves add up) but
// never a turn, a scale or a fade: two of those at once set the same
// property, and which one wins depends on the steps even without an ease.
//
// Fixed seeds. LV_EASE_TREE_SEED=s runs that seed alone, LV_EASE_TREE_ROUNDS=n
// adds n seeds from the clock; a failure names its seed, ease, run and tree.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const P = (x, y) => ({ x: x, y: y });

const SEEDS = __test.env('LV_EASE_TREE_SEED') ? [Number(__test.env('LV_EASE_TREE_SEED')) >>> 0]
  : [0x2545F491, 0x9E3779B9, 0x68E31DA4, 0x1B873593, 0x5BD1E995, 0xCC9E2D51];
for (let i = 0; i < Number(__test.env('LV_EASE_TREE_ROUNDS') || 0); ++i) SEEDS.push(((Date.now() * 7919) ^ (i * 0x85EBCA6B)) >>> 0 || 1);
const TREES_PER_SEED = 12;

// --- the trees

const DURATIONS = [0, 0, 0.001, 0.001, 0.01, 0.05, 0.1, 0.2, 0.35, 0.5, 0.8];
const CHANNELS = ['rotation', 'scale', 'opacity'];

// A tree: { k: kind, ... }. `channels` are the properties other than the
// position that this branch may set; `path` counts the runs a callback here
// gets from the repeats around it.
function makeTree(random, depth, channels, calls, runs) {
  const pick = random.pick;
  if (depth > 0 && random() < 0.5) {
    const kind = pick(['seq', 'seq', 'spawn', 'spawn', 'repeat', 'reverse']);
    if (kind === 'seq') {
      const kids = [];
      for (let i = 2 + Math.floor(random() * 3); i > 0; --i) kids.push(makeTree(random, depth - 1, channels, calls, runs));
      return { k: 'seq', kids };
    }
    if (kind === 'spawn') {
      const n = 2 + Math.floor(random() * 2);
      const shares = Array.from({ length: n }, () => []);
      for (const c of channels) if (random() < 0.8) shares[Math.floor(random() * n)].push(c);
      return { k: 'spawn', kids: shares.map((s) => makeTree(random, depth - 1, s, calls, runs)) };
    }
    if (kind === 'repeat') {
      const times = 1 + Math.floor(random() * 3);
      return { k: 'repeat', times, kid: makeTree(random, depth - 1, channels, calls, runs * times) };
    }
    return { k: 'reverse', kid: makeTree(random, depth - 1, channels, calls, runs) };
  }
  const kinds = ['move', 'move', 'jump', 'call', 'call', 'delay'];
  if (channels.includes('rotation')) kinds.push('turn');
  if (channels.includes('scale')) kinds.push('scale');
  if (channels.includes('opacity')) kinds.push('fade');
  const k = pick(kinds);
  const d = pick(DURATIONS);
  const r = (lo, hi) => Math.round(lo + random() * (hi - lo));
  switch (k) {
    case 'move': return { k, d, x: r(-40, 40), y: r(-40, 40) };
    case 'jump': return { k, d, x: r(-30, 30), y: r(-30, 30), h: r(5, 25), j: 1 + Math.floor(random() * 3) };
    case 'turn': return { k, d, a: r(-120, 120) };
    case 'scale': return { k, d, s: pick([0.5, 1.5, 2, 0.8]) };
    case 'fade': return { k, d, o: r(0, 255) };
    case 'delay': return { k, d };
    default:
      calls.push(runs);
      return { k: 'call', id: calls.length - 1 };
  }
}

function duration(t) {
  switch (t.k) {
    case 'seq': return t.kids.reduce((s, c) => s + duration(c), 0);
    case 'spawn': return Math.max(...t.kids.map(duration));
    case 'repeat': return t.times * duration(t.kid);
    case 'reverse': return duration(t.kid);
    case 'call': return 0;
    default: return t.d;
  }
}

// A tree as script would build it.
function show(t) {
  switch (t.k) {
    case 'seq': return 'Sequence(' + t.kids.map(show).join(', ') + ')';
    case 'spawn': return 'Spawn(' + t.kids.map(show).join(', ') + ')';
    case 'repeat': return 'Repeat(' + show(t.kid) + ', ' + t.times + ')';
    case 'reverse': return 'ReverseTime(' + show(t.kid) + ')';
    case 'move': return 'MoveBy(' + t.d + ', {x: ' + t.x + ', y: ' + t.y + '})';
    case 'jump': return 'JumpBy(' + t.d + ', {x: ' + t.x + ', y: ' + t.y + '}, ' + t.h + ', ' + t.j + ')';
    case 'turn': return 'RotateBy(' + t.d + ', ' + t.a + ')';
    case 'scale': return 'ScaleBy(' + t.d + ', ' + t.s + ')';
    case 'fade': return 'FadeTo(' + t.d + ', ' + t.o + ')';
    case 'delay': return 'DelayTime(' + t.d + ')';
    default: return 'CallFunc#' + t.id;
  }
}

// The actions of a tree; `call(id)` makes the function of a callback, `num`
// the number given for a duration (a hostile run gives objects that call
// back from their conversion), and `keep` sees each action made.
function build(t, call, num = (v) => v, keep = (a) => a) {
  const b = (c) => build(c, call, num, keep);
  return keep(buildOne(t, b, call, num));
}
function buildOne(t, b, call, num) {
  switch (t.k) {
    case 'seq': return cc.Sequence.create(t.kids.map(b));
    case 'spawn': return cc.Spawn.create(t.kids.map(b));
    case 'repeat': return cc.Repeat.create(b(t.kid), t.times);
    case 'reverse': return cc.ReverseTime.create(b(t.kid));
    case 'move': return cc.MoveBy.create(num(t.d), P(t.x, t.y));
    case 'jump': return cc.JumpBy.create(num(t.d), P(t.x, t.y), t.h, t.j);
    case 'turn': return cc.RotateBy.create(num(t.d), t.a);
    case 'scale': return cc.ScaleBy.create(num(t.d), t.s);
    case 'fade': return cc.FadeTo.create(num(t.d), t.o);
    case 'delay': return cc.DelayTime.create(num(t.d));
    default: return cc.CallFunc.create(call(t.id));
  }
}

// --- the eases: every class, the rate and period variants, a Bezier curve
// that dips and overshoots, and eases over eases.
const bezier = (p) => (a) => { const e = cc.EaseBezierAction.create(a); e.setBezierParamer(...p); return e; };
const plainEase = (name) => [name, (a) => cc[name].create(a)];
const EASES = [
  ['EaseIn 2', (a) => cc.EaseIn.create(a, 2)], ['EaseIn 0.5', (a) => cc.EaseIn.create(a, 0.5)],
  ['EaseOut 3', (a) => cc.EaseOut.create(a, 3)], ['EaseOut 0.4', (a) => cc.EaseOut.create(a, 0.4)],
  ['EaseInOut 2', (a) => cc.EaseInOut.create(a, 2)], ['EaseInOut 5', (a) => cc.EaseInOut.create(a, 5)],
  ['EaseElasticIn 0.2', (a) => cc.EaseElasticIn.create(a, 0.2)], ['EaseElasticOut 0.6', (a) => cc.EaseElasticOut.create(a, 0.6)],
  ['EaseElasticInOut 0.45', (a) => cc.EaseElasticInOut.create(a, 0.45)],
  ['EaseBezierAction 0 -0.6 1.6 1', bezier([0, -0.6, 1.6, 1])], ['EaseBezierAction 0 0.9 0.1 1', bezier([0, 0.9, 0.1, 1])],
  ['EaseElasticOut over EaseBackIn', (a) => cc.EaseElasticOut.create(cc.EaseBackIn.create(a))],
  // Outer eases that swing before the start hand the rate eases inside
  // times no power of a fraction measures.
  ['EaseBackIn over EaseIn 0.5', (a) => cc.EaseBackIn.create(cc.EaseIn.create(a, 0.5))],
  ['EaseElasticIn over EaseOut 0.4', (a) => cc.EaseElasticIn.create(cc.EaseOut.create(a, 0.4))],
  ['EaseBackInOut over EaseInOut 2.5', (a) => cc.EaseBackInOut.create(cc.EaseInOut.create(a, 2.5))],
].concat(['Exponential', 'Sine', 'Elastic', 'Bounce', 'Back'].flatMap((k) => ['In', 'Out', 'InOut'].map((w) => plainEase('Ease' + k + w))),
  ['Quadratic', 'Quartic', 'Quintic', 'Circle', 'Cubic'].flatMap((k) => ['In', 'Out', 'InOut'].map((w) => plainEase('Ease' + k + 'Action' + w))));

// --- running a tree

function freshNode() {
  const n = new cc.Node();
  n.retain();
  n.setPosition(0, 0);
  n.setOpacity(200);
  return n;
}

function stateOf(n) {
  const p = n.getPosition();
  return { x: p.x, y: p.y, rx: n.getRotationX(), ry: n.getRotationY(), sx: n.getScaleX(), sy: n.getScaleY(),
           opacity: n.getOpacity() };
}

// How far a state may be from the plain run's: the float error of a node
// that swung far and came back, never a part made twice.
function differs(got, want) {
  for (const key of ['x', 'y', 'rx', 'ry', 'sx', 'sy']) {
    const tol = key[0] === 's' ? 1e-4 + 1e-4 * Math.abs(want[key]) : 0.05 + 1e-4 * Math.abs(want[key]);
    if (!(Math.abs(got[key] - want[key]) <= tol)) return key;
  }
  return Math.abs(got.opacity - want.opacity) <= 1 ? null : 'opacity';
}

const fmt = (s) => '(' + s.x.toFixed(3) + ', ' + s.y.toFixed(3) + ') rotation ' + s.rx.toFixed(3) + '/' + s.ry.toFixed(3) +
  ' scale ' + s.sx.toFixed(4) + '/' + s.sy.toFixed(4) + ' opacity ' + s.opacity;

// Steps an action by hand with the given steps until it is done (as the
// action manager does), then stops it.
function stepped(action, node, nextStep) {
  action.startWithTarget(node);
  for (let i = 0; i < 2000 && !action.isDone(); ++i) action.step(nextStep(i));
  const done = action.isDone();
  action.stop();
  return done;
}

// The ways a tree is run by hand: name | runs `action` on `node`, true when
// it came to its end.
function runModes(random) {
  return [
    ['60 steps', (a, n) => { const dt = a.getDuration() / 60; return stepped(a, n, () => dt); }],
    ['30 steps', (a, n) => { const dt = a.getDuration() / 30; return stepped(a, n, () => dt); }],
    ['120 steps', (a, n) => { const dt = a.getDuration() / 120; return stepped(a, n, () => dt); }],
    ['uneven steps', (a, n) => {
      const d = a.getDuration();
      const sizes = [0, d * 1e-4, d / 7, d / 3, 1 / 60, d * 0.6, 0.001];
      return stepped(a, n, () => random.pick(sizes));
    }],
    ['wound back and forth', (a, n) => {
      a.startWithTarget(n);
      for (let i = 0; i < 24; ++i) a.update(random.pick([0, 1, random(), random(), random()]));
      a.update(1);
      a.stop();
      return true;
    }],
    ['at speed 2.5', (a, n) => {
      const s = cc.Speed.create(a, 2.5);
      const dt = a.getDuration() / 2.5 / 45;
      return stepped(s, n, () => dt);
    }],
  ];
}

// The runs that ended wrong; the first are shown, the first of all fails the
// test at the end (an assertion ends the script).
const failures = [];
function fail(what) {
  failures.push(what);
  if (failures.length <= 12) console.log('FAILED RUN ' + failures.length + ': ' + what);
}

// Runs the tree plain in every way and under every ease in turn of the ways;
// checks end states against the plain run in 60 steps and the calls against
// the runs the tree makes.
function checkTree(seed, tree, expectedCalls, random) {
  const where = (ease, mode) => 'seed ' + seed + ', ' + ease + ', ' + mode + ':\n  ' + show(tree) + '\n  ';
  let counts = expectedCalls.map(() => 0);
  const call = (id) => () => { ++counts[id]; };
  const checkCalls = (ease, mode) => {
    for (let id = 0; id < counts.length; ++id) {
      if (counts[id] !== expectedCalls[id]) {
        fail(where(ease, mode) + 'CallFunc#' + id + ' was called ' + counts[id] + ' times, the tree runs it ' + expectedCalls[id]);
        return;
      }
    }
  };
  const modes = runModes(random);
  let reference = null;
  const runOnce = (easeName, wrap, mode) => {
    counts = expectedCalls.map(() => 0);
    const node = freshNode();
    const done = mode[1](wrap(build(tree, call)), node);
    const state = stateOf(node);
    node.release();
    if (!done) fail(where(easeName, mode[0]) + 'the action never came to its end');
    checkCalls(easeName, mode[0]);
    return state;
  };
  reference = runOnce('plain', (a) => a, modes[0]);
  for (const mode of modes.slice(1)) {
    const got = runOnce('plain', (a) => a, mode);
    const off = differs(got, reference);
    if (off) fail(where('plain', mode[0]) + off + ' differs from 60 steps: ' + fmt(got) + ', 60 steps ' + fmt(reference));
  }
  EASES.forEach(([name, wrap]) => {
    for (const mode of modes) {
      const got = runOnce(name, wrap, mode);
      const off = differs(got, reference);
      if (off) fail(where(name, mode[0]) + off + ' ends at ' + fmt(got) + ', the plain run at ' + fmt(reference));
    }
  });
  return reference;
}

function treesOf(seed) {
  const random = fuzzRandom(seed);
  const trees = [];
  while (trees.length < TREES_PER_SEED) {
    const calls = [];
    const tree = makeTree(random, 4, CHANNELS, calls, 1);
    // The root holds others (an ease takes an action with a duration), and
    // the director runs it within a few seconds.
    if ((!tree.kids && !tree.kid) || duration(tree) > 1.6 || duration(tree) === 0) continue;
    trees.push({ tree, calls });
  }
  return { random, trees };
}

(async function () {
  const director = cc.Director.getInstance();
  const host = await runningScene();
  const am = director.getActionManager();

  for (const seed of SEEDS) {
    const { random, trees } = treesOf(seed);
    const references = trees.map(({ tree, calls }) => checkTree(seed, tree, calls, random));

    // The director's frame loop: every tree under every ease, and at a
    // speed under a few, each on a node of its own, all at once.
    const runs = [];
    trees.forEach(({ tree, calls }, t) => {
      const wraps = [['plain', (a) => a]].concat(EASES);
      wraps.forEach(([name, wrap], i) => {
        const counts = calls.map(() => 0);
        const node = freshNode();
        host.addChild(node);
        const speed = i % 7 === 3;
        const action = wrap(build(tree, (id) => () => { ++counts[id]; }));
        node.runAction(speed ? cc.Speed.create(action, 0.7) : action);
        runs.push({ t, name: name + (speed ? ' at speed 0.7' : ''), node, counts });
      });
    });
    await waitUntil(() => runs.every((r) => r.node.getNumberOfRunningActions() === 0), 600);
    for (const r of runs) {
      const what = 'seed ' + seed + ', ' + r.name + ', frame loop:\n  ' + show(trees[r.t].tree) + '\n  ';
      const off = differs(stateOf(r.node), references[r.t]);
      if (off) fail(what + off + ' ends at ' + fmt(stateOf(r.node)) + ', the plain run at ' + fmt(references[r.t]));
      const calls = trees[r.t].calls;
      const id = r.counts.findIndex((c, i) => c !== calls[i]);
      if (id >= 0) fail(what + 'CallFunc#' + id + ' was called ' + r.counts[id] + ' times, the tree runs it ' + calls[id]);
      r.node.removeFromParent();
      r.node.release();
    }
  }
  assert(failures.length === 0, failures.length + ' runs ended wrong, the first: ' + failures[0]);

  // Hostile: the callbacks of random trees stop, restart, re-initialise and
  // wind the tree they are in, its ease and its node, and take frames; the
  // durations call back from their conversion. By hand and in the frame
  // loop, every run must only come to an end.
  {
    const random = fuzzRandom(0x7F4A7C15);
    const other = new cc.Node();
    other.retain();
    const live = [];  // { node, top, parts } of the runs going on
    const someRun = () => random.pick(live);
    const partOf = (r) => (r && r.parts.length ? random.pick(r.parts) : null);
    const HOSTILE = [
      (r) => { if (r.top) r.node.stopAction(r.top); },
      (r) => r.node.stopAllActions(),
      (r) => r.node.removeFromParent(true),
      (r) => { if (r.top) r.top.update(random.pick([0, 0.5, 1, -0.5, 1.5, NaN])); },
      (r) => { const p = partOf(r); if (p) p.update(random.pick([0, 0.3, 1, Infinity, NaN])); },
      (r) => { const p = partOf(r); if (p) p.stop(); },
      (r) => { const p = partOf(r); if (p) p.startWithTarget(random() < 0.5 ? other : r.node); },
      (r) => {
        const p = partOf(r);
        if (p && p.initWithTwoActions) p.initWithTwoActions(cc.MoveBy.create(0.05, P(3, 3)), cc.CallFunc.create(() => {}));
      },
      (r) => { const p = partOf(r); if (p && p.initWithAction) p.initWithAction(cc.MoveBy.create(0.05, P(-3, 0))); },
      () => am.update(1 / 60),
      () => __test.gc(),
    ];
    // One of them on a run; a frame taken inside may call back again, two
    // deep at most. A part may be gone already (its holder re-initialised):
    // the call throws, as it should.
    let depth = 0;
    const disturb = (r) => {
      if (!r || depth >= 2) return;
      ++depth;
      try { random.pick(HOSTILE)(r); } catch (e) { assert(e instanceof Error, String(e)); }
      --depth;
    };
    const hostileNumber = (v) => ({ valueOf() { if (random() < 0.5) disturb(someRun()); return v; } });
    // Eased trees repeated for ever on nodes of their own, running all
    // along, for the conversions and callbacks to disturb too.
    for (let i = 0; i < 3; ++i) {
      const tree = makeTree(random, 3, CHANNELS, [], 1);
      const r = { node: freshNode(), parts: [] };
      host.addChild(r.node);
      const root = build(tree, () => () => { if (random() < 0.2) disturb(someRun()); }, (v) => v,
                         (a) => { r.parts.push(a); return a; });
      r.top = random.pick(EASES)[1](root.getDuration() > 0 ? root : cc.Sequence.create(root, cc.DelayTime.create(0.1)));
      r.node.runAction(cc.RepeatForever.create(r.top));
      live.push(r);
    }
    for (let round = 0; round < 40; ++round) {
      const tree = makeTree(random, 4, CHANNELS, [], 1);
      if ((!tree.kids && !tree.kid) || duration(tree) > 1.6) continue;
      const byHand = round % 2 === 0;
      const r = { node: freshNode(), parts: [] };
      host.addChild(r.node);
      let fired = 0;
      const call = () => () => { if (++fired < 8) disturb(r); };
      live.push(r);
      // Every part of the tree, for the callbacks to work on.
      const root = build(tree, call, random() < 0.5 ? hostileNumber : (v) => v, (a) => { r.parts.push(a); return a; });
      r.top = random.pick(EASES)[1](root);
      if (byHand) {
        stepped(r.top, r.node, () => random.pick([0, 1 / 60, 0.2, 1e-4]));
      } else {
        r.node.runAction(r.top);
        await waitUntil(() => r.node.getNumberOfRunningActions() === 0, 900, 'a hostile run in the frame loop ends');
      }
      r.node.removeFromParent();
      r.node.release();
      live.splice(live.indexOf(r), 1);
    }
    for (const r of live) {
      r.node.stopAllActions();
      r.node.removeFromParent();
      r.node.release();
    }
    other.release();
    __test.takeReportedErrors();
  }
})();
