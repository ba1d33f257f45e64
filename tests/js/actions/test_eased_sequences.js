// An ease over a sequence moves the node where the ease's curve puts the
// sequence's time, however short its parts: a sequence of a move right and a
// move up, eased, is set to many times from 0 to 1 and the node is compared
// with the curve worked out here (within a pixel). Past 0 or 1 the first or
// the last move goes on along its line; a time that falls back into an
// earlier move takes the later one back to its start; a move that takes no
// time is made once and goes no further.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const P = (x, y) => ({ x: x, y: y });
const f32 = Math.fround;

// --- the curves, as the eases define them
const BACK = 1.70158, BACK_IN_OUT = BACK * 1.525;
const bounceOut = (t) => {
  if (t < 1 / 2.75) return 7.5625 * t * t;
  if (t < 2 / 2.75) { t -= 1.5 / 2.75; return 7.5625 * t * t + 0.75; }
  if (t < 2.5 / 2.75) { t -= 2.25 / 2.75; return 7.5625 * t * t + 0.9375; }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
};
const bounceIn = (t) => 1 - bounceOut(1 - t);
const elasticIn = (p) => (t) => {
  if (t === 0 || t === 1) return t;
  t -= 1;
  return -Math.pow(2, 10 * t) * Math.sin((t - p / 4) * 2 * Math.PI / p);
};
const elasticOut = (p) => (t) => {
  if (t === 0 || t === 1) return t;
  return Math.pow(2, -10 * t) * Math.sin((t - p / 4) * 2 * Math.PI / p) + 1;
};
const elasticInOut = (p) => (t) => {
  if (t === 0 || t === 1) return t;
  t = t * 2 - 1;
  const s = Math.sin((t - p / 4) * 2 * Math.PI / p);
  return t < 0 ? -0.5 * Math.pow(2, 10 * t) * s : Math.pow(2, -10 * t) * s * 0.5 + 1;
};
const bezier = (a, b, c, d) => (t) => {
  const u = 1 - t;
  return u * u * u * a + 3 * t * u * u * b + 3 * t * t * u * c + t * t * t * d;
};

// name | the ease around an action | its curve
const EASES = [
  ['elastic in', (a) => cc.EaseElasticIn.create(a), elasticIn(0.3)],
  ['elastic out', (a) => cc.EaseElasticOut.create(a), elasticOut(0.3)],
  ['elastic in-out', (a) => cc.EaseElasticInOut.create(a), elasticInOut(0.3)],
  ['elastic out, period 0.5', (a) => cc.EaseElasticOut.create(a, 0.5), elasticOut(0.5)],
  ['elastic in, period 0.2', (a) => cc.EaseElasticIn.create(a, 0.2), elasticIn(0.2)],
  ['back in', (a) => cc.EaseBackIn.create(a), (t) => t * t * ((BACK + 1) * t - BACK)],
  ['back out', (a) => cc.EaseBackOut.create(a), (t) => { t -= 1; return t * t * ((BACK + 1) * t + BACK) + 1; }],
  ['back in-out', (a) => cc.EaseBackInOut.create(a), (t) => {
    t *= 2;
    if (t < 1) return t * t * ((BACK_IN_OUT + 1) * t - BACK_IN_OUT) / 2;
    t -= 2;
    return t * t * ((BACK_IN_OUT + 1) * t + BACK_IN_OUT) / 2 + 1;
  }],
  ['bounce in', (a) => cc.EaseBounceIn.create(a), bounceIn],
  ['bounce out', (a) => cc.EaseBounceOut.create(a), bounceOut],
  ['bounce in-out', (a) => cc.EaseBounceInOut.create(a),
   (t) => t < 0.5 ? bounceIn(t * 2) * 0.5 : bounceOut(t * 2 - 1) * 0.5 + 0.5],
  ['sine in', (a) => cc.EaseSineIn.create(a), (t) => 1 - Math.cos(t * Math.PI / 2)],
  ['sine out', (a) => cc.EaseSineOut.create(a), (t) => Math.sin(t * Math.PI / 2)],
  ['sine in-out', (a) => cc.EaseSineInOut.create(a), (t) => -0.5 * (Math.cos(Math.PI * t) - 1)],
  ['exponential in', (a) => cc.EaseExponentialIn.create(a),
   (t) => t === 0 || t === 1 ? t : Math.pow(2, 10 * (t - 1)) - 0.001],
  ['exponential out', (a) => cc.EaseExponentialOut.create(a), (t) => t === 1 ? 1 : 1 - Math.pow(2, -10 * t)],
  ['exponential in-out', (a) => cc.EaseExponentialInOut.create(a), (t) => {
    if (t === 0 || t === 1) return t;
    return t < 0.5 ? 0.5 * Math.pow(2, 10 * (t * 2 - 1)) : 0.5 * (2 - Math.pow(2, -10 * (t * 2 - 1)));
  }],
  ['rate in 2', (a) => cc.EaseIn.create(a, 2), (t) => Math.pow(t, 2)],
  ['rate out 3', (a) => cc.EaseOut.create(a, 3), (t) => Math.pow(t, 1 / 3)],
  ['rate in-out 2', (a) => cc.EaseInOut.create(a, 2),
   (t) => { t *= 2; return t < 1 ? 0.5 * Math.pow(t, 2) : 1 - 0.5 * Math.pow(2 - t, 2); }],
  ['a Bezier curve that dips and overshoots', (a) => {
    const e = cc.EaseBezierAction.create(a);
    e.setBezierParamer(0, -0.6, 1.6, 1);
    return e;
  }, bezier(0, -0.6, 1.6, 1)],
];

// The lengths of the move right and the move up.
const SPLITS = [[0.8, 0.2], [0.2, 0.8], [0.05, 0.95], [0.999, 0.001], [0, 1], [1, 0], [0.5, 0.5]];
const MOVES = [P(100, 0), P(0, 100)];

// Where the node should be at each eased time, walking them in order (what
// a sequence has made of no length stays made). An interval made to take no
// time lasts the least float time, as the engine makes it.
function expectedPath(lengths, moves, eased) {
  const d = lengths.map((l) => (l === 0 ? 1.1920929e-07 : f32(l)));
  const starts = [];
  let total = 0;
  for (const l of d) { starts.push(total); total += l; }
  const timed = d.map((l) => l > 1.1920929e-07);
  const n = d.length;
  let reached = -1;
  let at = P(0, 0);
  return eased.map((e) => {
    if (Number.isNaN(e)) return at;
    const s = e * total;
    let k = 0;
    for (let i = 0; i < n; ++i) if (starts[i] <= s) k = i;
    reached = Math.max(reached, k);
    at = P(0, 0);
    for (let j = 0; j < n; ++j) {
      let share;
      if (!timed[j]) share = j <= reached ? 1 : 0;
      else if (j !== k) share = j < k ? 1 : 0;
      else {
        share = (s - starts[j]) / d[j];
        if (j > 0) share = Math.max(share, 0);
        if (j < n - 1) share = Math.min(share, 1);
        if (!Number.isFinite(f32(share))) share = share > 0 ? 1 : 0;
      }
      at = P(at.x + moves[j].x * share, at.y + moves[j].y * share);
    }
    return at;
  });
}

const sequenceOf = (lengths, moves) => cc.Sequence.create(lengths.map((l, i) => cc.MoveBy.create(l, moves[i])));

// Sets the ease to each time in turn; the node's positions.
function tracePath(ease, times) {
  const n = new cc.Node();
  n.setPosition(0, 0);
  ease.startWithTarget(n);
  return times.map((t) => { ease.update(t); const p = n.getPosition(); return P(p.x, p.y); });
}

function compare(what, got, want, times) {
  for (let i = 0; i < times.length; ++i) {
    const off = Math.max(Math.abs(got[i].x - want[i].x), Math.abs(got[i].y - want[i].y));
    if (!(off < 1)) {
      assert(false, what + ' at t ' + times[i] + ': (' + got[i].x.toFixed(2) + ', ' + got[i].y.toFixed(2) +
             '), the curve gives (' + want[i].x.toFixed(2) + ', ' + want[i].y.toFixed(2) + ')');
      return;
    }
  }
}

const TIMES = Array.from({ length: 401 }, (_, i) => i / 400);

// Every ease over every split.
for (const [name, make, curve] of EASES) {
  for (const lengths of SPLITS) {
    const what = name + ' over ' + lengths.join('/');
    const got = tracePath(make(sequenceOf(lengths, MOVES)), TIMES);
    compare(what, got, expectedPath(lengths, MOVES, TIMES.map((t) => curve(f32(t)))), TIMES);
  }
}

// What the eases of the table are seen doing, at the times named.
// name | the eased sequence | [t, x, y] the node is at (within a pixel)
const SEEN = [
  ['elastic out over 0.8/0.2 swings the move up past its end', () => cc.EaseElasticOut.create(sequenceOf([0.8, 0.2], MOVES)),
   [[0.1, 100, 225], [0.125, 100, 282], [0.15, 100, 277], [0.175, 100, 229], [1, 100, 100]]],
  ['elastic in over 0.2/0.8 swings the move right back past its start', () => cc.EaseElasticIn.create(sequenceOf([0.2, 0.8], MOVES)),
   [[0.85, -176.8, 0], [0.875, -182.1, 0], [1, 100, 100]]],
  ['back in over 0.05/0.95 swings the move right twice its length back', () => cc.EaseBackIn.create(sequenceOf([0.05, 0.95], MOVES)),
   [[0.42, -200, 0], [1, 100, 100]]],
  ['back out over 0.95/0.05 swings the move up twice its length on', () => cc.EaseBackOut.create(sequenceOf([0.95, 0.05], MOVES)),
   [[0.58, 100, 300], [1, 100, 100]]],
  ['bounce in over 0.2/0.8 takes the move up back to its start and the move right back along its line', () => cc.EaseBounceIn.create(sequenceOf([0.2, 0.8], MOVES)),
   [[0.4545, 100, 6.25], [0.55, 100 * bounceIn(0.55) / 0.2, 0], [0.6364, 0, 0], [1, 100, 100]]],
  ['elastic out over 1/0 makes the move up once, the move right follows the curve', () => cc.EaseElasticOut.create(sequenceOf([1, 0], MOVES)),
   [[0.1, 100, 100], [0.3, 87.5, 100], [1, 100, 100]]],
  ['back in over 0/1 makes the move right once and takes the move up no further back than its start', () => cc.EaseBackIn.create(sequenceOf([0, 1], MOVES)),
   [[0, 100, 0], [0.3, 100, 0], [1, 100, 100]]],
];
for (const [what, make, points] of SEEN) {
  const times = points.map((p) => p[0]);
  const got = tracePath(make(), times);
  compare(what, got, points.map((p) => P(p[1], p[2])), times);
}

// Sequences of more than two parts, with a callback and a move of no time
// between, and a sequence inside a sequence: the moves follow the curve,
// and what takes no time is made once however often the curve passes it
// (the callback is called once).
{
  let calls = 0;
  const count = () => cc.CallFunc.create(() => ++calls);
  const rows = [
    ['elastic in-out over right, a call, up, a jump of no time, left', (a) => cc.EaseElasticInOut.create(a),
     () => cc.Sequence.create(cc.MoveBy.create(0.3, P(100, 0)), count(), cc.MoveBy.create(0.4, P(0, 100)),
                              cc.MoveBy.create(0, P(0, 50)), cc.MoveBy.create(0.3, P(-100, 0))),
     [0.3, 0, 0.4, 0, 0.3], [P(100, 0), P(0, 0), P(0, 100), P(0, 50), P(-100, 0)], elasticInOut(0.3), 1],
    ['bounce in over right, a call, a jump of no time, up (the curve passes the call three times)',
     (a) => cc.EaseBounceIn.create(a),
     () => cc.Sequence.create(cc.MoveBy.create(0.1, P(100, 0)), count(), cc.MoveBy.create(0, P(0, 50)),
                              cc.MoveBy.create(0.9, P(0, 100))),
     [0.1, 0, 0, 0.9], [P(100, 0), P(0, 0), P(0, 50), P(0, 100)], bounceIn, 1],
    ['bounce in over a sequence of a sequence and a move', (a) => cc.EaseBounceIn.create(a),
     () => cc.Sequence.create(cc.Sequence.create(cc.MoveBy.create(0.1, P(60, 0)), cc.MoveBy.create(0.1, P(40, 0))),
                              cc.MoveBy.create(0.8, P(0, 100))),
     [0.1, 0.1, 0.8], [P(60, 0), P(40, 0), P(0, 100)], bounceIn, 0],
  ];
  for (const [what, ease, make, lengths, moves, curve, callsMade] of rows) {
    calls = 0;
    const got = tracePath(ease(make()), TIMES);
    compare(what, got, expectedPath(lengths, moves, TIMES.map((t) => curve(f32(t)))), TIMES);
    assertEq(calls, callsMade, what + ': calls made');
  }
}

// A reversed sequence runs back through its parts to where it started.
{
  const rev = cc.ReverseTime.create(sequenceOf([0.5, 0.5], MOVES));
  const times = [0, 0.25, 0.5, 0.75, 1];
  compare('a reversed sequence', tracePath(rev, times), [P(100, 100), P(100, 50), P(100, 0), P(50, 0), P(0, 0)], times);
}

(async function () {
  const host = await runningScene();

  // Callbacks inside an eased sequence whose time goes back and forth do
  // what they like to it, its ease and its node, while the sequence steps
  // on and back, by hand and by the director: nothing crashes, and the node
  // is left with the action running or gone.
  {
    const other = new cc.Node();
    other.retain();
    // what the callback does | to ({node, ease, seq})
    const HOSTILE = [
      ['stops the eased action', (c) => c.node.stopAction(c.ease)],
      ['stops every action of the node', (c) => c.node.stopAllActions()],
      ['removes the node with its actions', (c) => c.node.removeFromParent(true)],
      ['takes the ease back to its start', (c) => c.ease.update(0)],
      ['takes the ease past both ends', (c) => { c.ease.update(1.5); c.ease.update(-0.5); c.ease.update(0.3); }],
      ['re-initialises the sequence with two new moves',
       (c) => c.seq.initWithTwoActions(cc.MoveBy.create(0.2, P(5, 5)), cc.MoveBy.create(0.2, P(-5, 0)))],
      ['starts the sequence on another node', (c) => c.seq.startWithTarget(other)],
      ['stops the sequence alone', (c) => c.seq.stop()],
      ['updates the sequence with no number and infinities',
       (c) => { c.seq.update(NaN); c.seq.update(Infinity); c.seq.update(-Infinity); c.seq.update(0.5); }],
    ];
    const WOBBLE = [0, 0.2, 0.05, 0.45, 0.1, 0.7, 0.15, 1.2, -0.3, 0.6, NaN, 0.9, 1];
    for (const [what, act] of HOSTILE) {
      for (const byHand of [true, false]) {
        const c = { node: new cc.Node() };
        c.node.retain();
        host.addChild(c.node);
        let calls = 0;
        const hostile = () => cc.CallFunc.create(() => { if (++calls < 6) act(c); });
        // A reversed part runs its own sequence, with a callback, backwards.
        c.seq = cc.Sequence.create(cc.MoveBy.create(0.1, P(100, 0)), hostile(),
                                   cc.ReverseTime.create(cc.Sequence.create(cc.MoveBy.create(0.1, P(0, 50)), hostile())),
                                   cc.MoveBy.create(0.1, P(0, 100)), hostile(), cc.MoveBy.create(0.7, P(-100, 0)));
        c.ease = cc.EaseBounceIn.create(c.seq);
        if (byHand) {
          c.ease.startWithTarget(c.node);
          for (const t of WOBBLE) c.ease.update(t);
          c.ease.stop();
        } else {
          c.node.runAction(c.ease);
          await waitUntil(() => c.node.getNumberOfRunningActions() === 0, 90, what + ': the action ends');
        }
        c.node.removeFromParent();
        c.node.release();
      }
    }
    other.release();
  }

  // Run by the director, frame by frame: elastic out over 0.8/0.2 swings the
  // move up past its end on the way and ends where the sequence ends.
  const n = new cc.Node();
  host.addChild(n);
  n.setPosition(0, 0);
  n.runAction(cc.EaseElasticOut.create(sequenceOf([0.8, 0.2], MOVES)));
  let highest = 0;
  await waitUntil(() => { highest = Math.max(highest, n.getPosition().y); return n.getNumberOfRunningActions() === 0; }, 120);
  assert(highest > 250, 'the move up swung past 250 on the way (' + highest + ')');
  assertClose(n.getPosition().x, 100, 1e-3);
  assertClose(n.getPosition().y, 100, 1e-3);
  n.removeFromParent();
})();
