// Random layouts of random widgets whose children hop and slide, are moved
// by the script and have actions stopped, while the layout lays them out
// again: vertical and horizontal linear layouts, relative layouts (siblings
// against each other, none in a ring) and list views, holding plain
// widgets, texts (wrapped or not), nine-slice buttons, image views and
// layouts. Relative actions (MoveBy, JumpBy, BezierBy, waits, sequences and
// spawns of them, eased, repeated, reversed, at another speed; now and then
// a MoveTo or JumpTo among them; one or two trees on a child) start at
// random frames, and at random frames meanwhile children are resized,
// rescaled, given other parameters, the layout is resized or switched
// between vertical and horizontal, siblings without actions come and go,
// the script sets children's places and stops their actions.
//
// The property, at random frames: laid out at once, each child stands in
// its slot plus what its running actions have added so far (a place the
// script gave it, and what a finished or stopped action left, give way), or
// where it stood while a running action has taken it to a place of its own.
// The oracle builds a fresh layout of the kind and size the composition has
// then, holding fresh widgets made the same way as the children now are,
// lays it out once, and adds what each running action tree has added at the
// time it has run (read from the action) by the formulas of its moves.
// Then, laid out once more while actions still run and left alone, each
// child lands in that slot plus the whole moves of the trees that were
// running or started since (a list view's item, which the list places at
// every frame, in its slot).
//
// Then hostile compositions: callbacks in the trees and numbers converted
// from objects take children off, put them back, empty, lay out, retype or
// drop the layout, and collect garbage; those only have to end, and the
// layouts left must lay out again.
//
// Fixed seeds and one from the clock each run; LV_LAYOUT_SEED=s runs that
// seed alone. A failure names its seed and composition.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const VERTICAL = 1, HORIZONTAL = 2, RELATIVE = 3, LIST = 'list';
const P = (x, y) => ({ x, y });
const size = (width, height) => ({ width, height });
const WORDS = 'score lives gold the quick brown fox jumps over the lazy dog';
const TOLERANCE = 0.02;

// Trees start until LAST_START; the compositions change until LAST_EVENT;
// laid out for the landing at LANDING.
const LAST_EVENT = 50, LANDING = 53, LAST_START = 63;

const SEEDS = __test.env('LV_LAYOUT_SEED') ? [Number(__test.env('LV_LAYOUT_SEED')) >>> 0]
  : [0x1F2E3D4C, 0x00C0FFEE, 0x7A5B3C1D, ((Date.now() * 2654435761) >>> 0) || 1];
const COMPOSITIONS = 24;   // side by side in one scene, per seed

// --- widgets: a kind and the calls that made it as it is, replayed on a
// fresh widget for the oracle.
const KINDS = ['widget', 'text', 'wrapped', 'button', 'image', 'layout'];
function makeWidget(kind) {
  switch (kind) {
    case 'widget': return ccui.Widget.create();
    case 'text': return ccui.Text.create('Score 11', 'Arial', 18);
    case 'wrapped': {
      const t = ccui.Text.create('', 'Arial', 14);
      t.setTextAreaSize(size(90, 0));
      return t;
    }
    case 'button': {
      const b = ccui.Button.create();
      b.setScale9Enabled(true);
      return b;
    }
    case 'image': {
      const i = ccui.ImageView.create();
      i.setScale9Enabled(true);
      return i;
    }
    default: return ccui.Layout.create();
  }
}
function apply(w, [op, ...args]) {
  switch (op) {
    case 'size': w.setContentSize(size(args[0], args[1])); break;
    case 'string': w.setString(args[0]); break;
    case 'font': w.setFontSize(args[0]); break;
    case 'scale': w.setScale(args[0]); break;
    case 'anchor': w.setAnchorPoint(P(args[0], args[1])); break;
    case 'at': w.setPosition(args[0], args[1]); break;
    case 'param': w.setLayoutParameter(makeParam(args[0])); break;
  }
}
function makeParam(d) {
  if (d.linear) {
    const p = ccui.LinearLayoutParameter.create();
    p.setGravity(d.gravity);
    p.setMargin(d.margin);
    return p;
  }
  const p = ccui.RelativeLayoutParameter.create();
  p.setAlign(d.align);
  if (d.name) p.setRelativeName(d.name);
  if (d.to) p.setRelativeToWidgetName(d.to);
  p.setMargin(d.margin);
  return p;
}

// A change of a widget's box, as its kind allows. A scale changes the box
// its container sees but asks no layout of its own: a list view places its
// items at every frame, a layout only when asked, so only items of a list
// are rescaled on the way.
function resizeOp(random, kind, inList) {
  const r = Math.floor(random() * 10);
  if (r === 0 && inList) return ['scale', random.pick([0.5, 1, 1.5, 2])];
  if (kind === 'text' || kind === 'wrapped') {
    if (r < 4) return ['font', random.pick([10, 14, 18, 24, 31])];
    return ['string', WORDS.slice(0, Math.floor(random() * WORDS.length))];
  }
  return ['size', Math.floor(random() * 120), Math.floor(random() * 60)];
}

// --- actions and what they add
const DURATIONS = [0, 0.001, 0.03, 0.1, 0.2, 0.35, 0.5];
const NO_TIME = 1.1920929e-07;   // what an action of no length lasts
const coord = (random) => Math.round((random() * 160 - 80) * 4) / 4;
function makeLeaf(random, durations = DURATIONS) {
  const d = random.pick(durations);
  if (random() < 0.04) return { k: random() < 0.5 ? 'moveTo' : 'jumpTo', d, x: coord(random), y: coord(random), h: coord(random) };
  switch (random.pick(['move', 'jump', 'jump', 'bezier', 'delay'])) {
    case 'move': return { k: 'move', d, x: coord(random), y: coord(random) };
    case 'jump': return { k: 'jump', d, x: coord(random), y: coord(random), h: coord(random), j: 1 + Math.floor(random() * 3) };
    case 'bezier': return { k: 'bezier', d, c: [P(coord(random), coord(random)), P(coord(random), coord(random)), P(coord(random), coord(random))] };
    default: return { k: 'delay', d };
  }
}
function makeTree(random, depth) {
  if (depth > 0 && random() < 0.45) {
    const kids = [];
    for (let n = 2 + Math.floor(random() * 2); n > 0; --n) kids.push(makeTree(random, depth - 1));
    return { k: random() < 0.5 ? 'seq' : 'spawn', kids };
  }
  if (depth > 0 && random() < 0.2) {
    const r = random();
    if (r < 0.4) return { k: 'ease', e: random.pick(['in', 'sineOut']), kid: makeTree(random, depth - 1) };
    // Repeated and reversed: moves that take time (a run of no length has
    // no pace to compare).
    const kid = makeLeaf(random, [0.03, 0.1, 0.2]);
    if (r < 0.7) return { k: 'repeat', n: 2 + Math.floor(random() * 2), kid };
    return { k: 'reverse', kid };
  }
  return makeLeaf(random);
}
// A tree run on a child: now and then at another speed.
function makeTop(random) {
  const tree = makeTree(random, 3);
  return random() < 0.15 ? { k: 'speed', s: random.pick([0.5, 2]), kid: tree } : tree;
}
function buildTree(t, num = (v) => v, call = null) {
  const b = (c) => buildTree(c, num, call);
  switch (t.k) {
    case 'seq': return cc.Sequence.create(call ? [...t.kids.map(b), cc.CallFunc.create(call)] : t.kids.map(b));
    case 'spawn': return cc.Spawn.create(t.kids.map(b));
    case 'ease': return t.e === 'in' ? cc.EaseIn.create(b(t.kid), 2) : cc.EaseSineOut.create(b(t.kid));
    case 'repeat': return cc.Repeat.create(b(t.kid), t.n);
    case 'reverse': return cc.ReverseTime.create(b(t.kid));
    case 'speed': return cc.Speed.create(b(t.kid), t.s);
    case 'move': return cc.MoveBy.create(num(t.d), P(t.x, t.y));
    case 'jump': return cc.JumpBy.create(num(t.d), P(t.x, t.y), t.h, t.j);
    case 'bezier': return cc.BezierBy.create(num(t.d), t.c);
    case 'moveTo': return cc.MoveTo.create(num(t.d), P(t.x, t.y));
    case 'jumpTo': return cc.JumpTo.create(num(t.d), P(t.x, t.y), t.h, 1);
    default: return cc.DelayTime.create(num(t.d));
  }
}
// How long a tree lasts, as the actions count it.
function duration(t) {
  switch (t.k) {
    case 'seq': return t.kids.map(duration).reduce((a, b) => a + b, 0);
    case 'spawn': return Math.max(...t.kids.map(duration));
    case 'repeat': return duration(t.kid) * t.n;
    case 'ease': case 'reverse': return duration(t.kid);
    default: return t.d || NO_TIME;
  }
}
const timed = (t) => duration(t) > NO_TIME;
const clamp01 = (v) => (v > 0 ? Math.min(v, 1) : 0);
const sum = (parts) => parts.reduce((a, b) => ({ x: a.x + b.x, y: a.y + b.y, placed: a.placed || b.placed }),
                                    { x: 0, y: 0, placed: false });
function bezierAt(a, b, c, d, u) {
  const v = 1 - u;
  return v * v * v * a + 3 * u * v * v * b + 3 * u * u * v * c + u * u * u * d;
}
// What a tree has added to its child's place at the fraction u of its
// time, and whether it has taken the child to a place of its own.
function addedAt(t, u) {
  switch (t.k) {
    case 'move': return { x: t.x * u, y: t.y * u, placed: false };
    case 'jump': {
      const f = (u * t.j) % 1;
      return { x: t.x * u, y: t.h * 4 * f * (1 - f) + t.y * u, placed: false };
    }
    case 'bezier': return { x: bezierAt(0, t.c[0].x, t.c[1].x, t.c[2].x, u), y: bezierAt(0, t.c[0].y, t.c[1].y, t.c[2].y, u), placed: false };
    case 'moveTo': case 'jumpTo': return { x: 0, y: 0, placed: true };
    case 'ease': return addedAt(t.kid, t.e === 'in' ? u * u : Math.sin(u * Math.PI / 2));
    case 'reverse': return addedAt(t.kid, 1 - u);
    case 'speed': return addedAt(t.kid, u);
    case 'repeat': {
      const at = u * t.n;
      const run = at <= 0 ? 0 : at >= t.n ? t.n - 1 : Math.floor(at);
      const whole = addedAt(t.kid, 1), now = addedAt(t.kid, at - run);
      return { x: run * whole.x + now.x, y: run * whole.y + now.y, placed: now.placed || (run > 0 && whole.placed) };
    }
    case 'seq': {
      // The leg the time falls in: the last one started; those before it
      // are done, one of no length is made at once.
      const total = duration(t), elapsed = u * total;
      let k = 0, start = 0, kStart = 0;
      t.kids.forEach((kid, i) => {
        if (start <= elapsed) { k = i; kStart = start; }
        start += duration(kid);
      });
      const parts = t.kids.slice(0, k).map((kid) => addedAt(kid, 1));
      const kid = t.kids[k];
      parts.push(addedAt(kid, timed(kid) ? clamp01((elapsed - kStart) / duration(kid)) : 1));
      return sum(parts);
    }
    case 'spawn': {
      const elapsed = u * duration(t);
      return sum(t.kids.map((kid) => addedAt(kid, timed(kid) && u < 1 ? clamp01(elapsed / duration(kid)) : 1)));
    }
    default: return { x: 0, y: 0, placed: false };
  }
}
function showTree(t) {
  switch (t.k) {
    case 'seq': return 'Sequence(' + t.kids.map(showTree).join(', ') + ')';
    case 'spawn': return 'Spawn(' + t.kids.map(showTree).join(', ') + ')';
    case 'ease': return (t.e === 'in' ? 'EaseIn2(' : 'EaseSineOut(') + showTree(t.kid) + ')';
    case 'repeat': return 'Repeat(' + showTree(t.kid) + ', ' + t.n + ')';
    case 'reverse': return 'ReverseTime(' + showTree(t.kid) + ')';
    case 'speed': return 'Speed(' + showTree(t.kid) + ', ' + t.s + ')';
    case 'move': return 'MoveBy(' + t.d + ', ' + JSON.stringify(P(t.x, t.y)) + ')';
    case 'jump': return 'JumpBy(' + t.d + ', ' + JSON.stringify(P(t.x, t.y)) + ', ' + t.h + ', ' + t.j + ')';
    case 'bezier': return 'BezierBy(' + t.d + ', ' + JSON.stringify(t.c) + ')';
    case 'moveTo': return 'MoveTo(' + t.d + ', ' + JSON.stringify(P(t.x, t.y)) + ')';
    case 'jumpTo': return 'JumpTo(' + t.d + ', ' + JSON.stringify(P(t.x, t.y)) + ', ' + t.h + ', 1)';
    default: return 'DelayTime(' + t.d + ')';
  }
}

// A tree started on a child: the action (kept to read its time once it has
// ended), and the one whose time is the tree's (a speed's inner action).
function startTree(c, run) {
  const action = buildTree(run.tree);
  action.retain();
  run.action = action;
  run.clock = run.tree.k === 'speed' ? action.getInnerAction() : action;
  c.w.runAction(action);
}
const running = (run) => run.action && !run.stopped && !run.action.isDone();
// What the tree has added so far, read at its time and a hair either side
// (a leg of no length is made when the time reaches its start: the action
// and the formula may round the time to either side of it).
const SLACK = 1e-5;   // seconds
function addedNow(run) {
  const d = run.clock.getDuration(), e = run.clock.getElapsed();
  return [0, -SLACK, SLACK].map((off) => addedAt(run.tree, clamp01((e + off) / d)));
}

// --- compositions
const GRAVITIES = [0, 1, 2, 3, 4, 5, 6];
const PARENT_ALIGNS = [1, 2, 3, 4, 5, 6, 7, 8, 9];
const SIBLING_ALIGNS = [10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21];
const margin = (random) => random() < 0.4 ? { left: 0, top: 0, right: 0, bottom: 0 }
  : { left: Math.floor(random() * 12), top: Math.floor(random() * 12), right: Math.floor(random() * 12),
      bottom: Math.floor(random() * 12) };

// A parameter for a child of the composition's kind: a relative child
// stands against the layout or against an actor made before it (so names
// never close a ring). (A child aligned to nothing stays where its script
// put it, which only its history tells: js/ui/test_layout_child_moves.)
function paramFor(random, comp, index) {
  if (comp.type === VERTICAL || comp.type === HORIZONTAL) return { linear: true, gravity: random.pick(GRAVITIES), margin: margin(random) };
  const name = index === null ? '' : 'c' + index;
  if (index !== null && index > 0 && random() < 0.5)
    return { align: random.pick(SIBLING_ALIGNS), name, to: 'c' + Math.floor(random() * index), margin: margin(random) };
  return { align: random.pick(PARENT_ALIGNS), name, to: '', margin: margin(random) };
}

function makeChild(random, comp, index) {
  const kind = random.pick(KINDS);
  const c = { kind, ops: [], trees: [], index };
  c.w = makeWidget(kind);
  const op = (o) => { c.ops.push(o); apply(c.w, o); };
  if (kind !== 'text' && kind !== 'wrapped') op(['size', 10 + Math.floor(random() * 100), 10 + Math.floor(random() * 50)]);
  else op(['string', WORDS.slice(0, 3 + Math.floor(random() * 30))]);
  if (random() < 0.4) op(['anchor', random.pick([0, 0.5, 1, 0.2]), random.pick([0, 0.5, 1, 0.7])]);
  if (random() < 0.2) op(['scale', random.pick([0.5, 1.5, 2])]);
  op(['at', coord(random), coord(random)]);
  if (comp.type !== LIST) op(['param', paramFor(random, comp, index)]);
  return c;
}

function makeComposition(random, host, id) {
  const type = random.pick([VERTICAL, HORIZONTAL, RELATIVE, LIST]);
  const comp = { id, type, actors: [], order: [], fillers: 0, events: [] };
  comp.size = size(150 + Math.floor(random() * 350), 150 + Math.floor(random() * 350));
  if (type === LIST) {
    comp.layout = ccui.ListView.create();
    comp.direction = random.pick([1, 2]);
    comp.layout.setDirection(comp.direction);
    comp.gravity = random.pick([0, 1, 2, 3, 4, 5]);
    comp.margin = Math.floor(random() * 8);
    comp.layout.setGravity(comp.gravity);
    comp.layout.setItemsMargin(comp.margin);
  } else {
    comp.layout = ccui.Layout.create();
    comp.layout.setLayoutType(type);
  }
  comp.layout.setContentSize(comp.size);
  comp.layout.setPosition(coord(random), coord(random));
  host.addChild(comp.layout);
  const n = 1 + Math.floor(random() * 5);
  for (let i = 0; i < n; ++i) {
    const c = makeChild(random, comp, i);
    comp.actors.push(c);
    add(comp, c);
    // One to three trees, the first maybe as it is added, before any frame.
    for (let t = random() < 0.3 ? 2 + Math.floor(random() * 2) : 1; t > 0; --t)
      c.trees.push({ tree: makeTop(random), frame: random() < 0.2 ? 0 : Math.floor(random() * LAST_START) });
  }
  return comp;
}
function add(comp, c) {
  if (comp.type === LIST) comp.layout.pushBackCustomItem(c.w);
  else comp.layout.addChild(c.w);
  comp.order.push(c);
}

// A random change to a composition at a frame.
function disturb(random, comp) {
  const r = Math.floor(random() * 12);
  const everyone = comp.order;
  if (r < 5) {
    const c = random.pick(everyone);
    const o = resizeOp(random, c.kind, comp.type === LIST);
    c.ops.push(o);
    apply(c.w, o);
    return 'resize ' + c.kind + ' ' + JSON.stringify(o);
  }
  if (r === 5 && comp.type !== LIST) {
    const c = random.pick(comp.actors);
    const o = ['param', paramFor(random, comp, c.index)];
    c.ops.push(o);
    apply(c.w, o);
    return 'parameter ' + JSON.stringify(o[1]);
  }
  if (r === 6) {
    comp.size = size(100 + Math.floor(random() * 400), 100 + Math.floor(random() * 400));
    comp.layout.setContentSize(comp.size);
    return 'layout size ' + JSON.stringify(comp.size);
  }
  if (r === 7 && (comp.type === VERTICAL || comp.type === HORIZONTAL)) {
    comp.type = comp.type === VERTICAL ? HORIZONTAL : VERTICAL;
    comp.layout.setLayoutType(comp.type);
    return 'type ' + comp.type;
  }
  if (r === 7 && comp.type === LIST) {
    comp.margin = Math.floor(random() * 8);
    comp.layout.setItemsMargin(comp.margin);
    return 'items margin ' + comp.margin;
  }
  if (r === 8) {
    // A sibling without actions comes (a list puts it anywhere).
    const f = makeChild(random, comp, null);
    if (comp.type === LIST) {
      const at = Math.floor(random() * (comp.order.length + 1));
      comp.layout.insertCustomItem(f.w, at);
      comp.order.splice(at, 0, f);
    } else {
      add(comp, f);
    }
    return 'filler ' + f.kind;
  }
  if (r === 9) {
    const fillers = comp.order.filter((c) => c.index === null);
    if (!fillers.length) return 'nothing';
    const f = random.pick(fillers);
    f.w.removeFromParent();
    comp.order.splice(comp.order.indexOf(f), 1);
    return 'filler gone';
  }
  if (r === 10) {
    if (comp.type === LIST) comp.layout.refreshView(); else comp.layout.forceDoLayout();
    return 'laid out at once';
  }
  return 'nothing';
}

// Where a fresh copy of the composition places each of its children.
function oracle(comp) {
  const copy = comp.type === LIST ? ccui.ListView.create() : ccui.Layout.create();
  if (comp.type === LIST) {
    copy.setDirection(comp.direction);
    copy.setGravity(comp.gravity);
    copy.setItemsMargin(comp.margin);
  } else {
    copy.setLayoutType(comp.type);
  }
  copy.setContentSize(comp.size);
  const fresh = comp.order.map((c) => {
    const w = makeWidget(c.kind);
    for (const o of c.ops) apply(w, o);
    if (comp.type === LIST) copy.pushBackCustomItem(w); else copy.addChild(w);
    return w;
  });
  if (comp.type === LIST) copy.refreshView(); else copy.forceDoLayout();
  return fresh.map((w) => w.getPosition());
}

// The script moves a child (a drag, a nudge, a place of its own) or stops
// one or all of an actor's trees.
function scriptMove(random, comp) {
  const c = random.pick(comp.order);
  const p = c.w.getPosition();
  const to = random() < 0.5 ? P(p.x + coord(random) / 4, p.y + coord(random) / 4) : P(coord(random), coord(random));
  c.w.setPosition(to.x, to.y);
  return 'script moves ' + (c.index === null ? 'a filler' : 'actor ' + c.index) + ' to ' + JSON.stringify(to);
}
function scriptStop(random, comp) {
  const c = random.pick(comp.actors);
  const live = c.trees.filter(running);
  if (!live.length) return 'nothing to stop';
  if (random() < 0.3) {
    c.w.stopAllActions();
    for (const run of c.trees) if (run.action) run.stopped = true;
    return 'stops all of actor ' + c.index;
  }
  const run = random.pick(live);
  c.w.stopAction(run.action);
  run.stopped = true;
  return 'stops ' + showTree(run.tree) + ' on actor ' + c.index;
}

function describe(seed, comp, c) {
  return 'seed ' + seed + ', composition ' + comp.id + ' (' + ({ 1: 'vertical', 2: 'horizontal', 3: 'relative' }[comp.type] || 'list') +
    ' ' + JSON.stringify(comp.size) + ', ' + comp.order.length + ' children), ' + c.kind + ' ' +
    (c.index === null ? 'filler' : 'actor ' + c.index) + ' made by ' + JSON.stringify(c.ops) +
    '\n  trees: ' + c.trees.map((t) => 'frame ' + t.frame + (t.stopped ? ' (stopped)' : '') + ': ' + showTree(t.tree) +
                                (t.clock ? ' at ' + t.clock.getElapsed() + ' s' : '')).join('; ') +
    '\n  events: ' + comp.events.join('; ');
}
const near = (a, b) => Math.abs(a.x - b.x) < TOLERANCE && Math.abs(a.y - b.y) < TOLERANCE;

// Lays the composition out at once and checks each child against its slot
// in a fresh copy plus what its running trees have added (or where it stood,
// while one of them has it at a place of its own). Gives the slots and the
// trees running, for the landing.
function check(seed, comp, failures) {
  const before = comp.order.map((c) => c.w.getPosition());
  if (comp.type === LIST) comp.layout.refreshView(); else comp.layout.forceDoLayout();
  const slots = oracle(comp);
  comp.order.forEach((c, i) => {
    const live = c.trees.filter(running);
    const added = [0, 1, 2].map((k) => sum(live.map((run) => addedNow(run)[k])));
    const got = c.w.getPosition();
    const wants = added.map((a) => (a.placed ? before[i] : P(slots[i].x + a.x, slots[i].y + a.y)));
    c.landing = { slot: slots[i], live, held: added.some((a) => a.placed) };
    if (wants.some((want) => near(got, want))) return;
    failures.push(describe(seed, comp, c) + '\n  laid out at ' + JSON.stringify(got) + ' from ' + JSON.stringify(before[i]) +
                  ', its slot ' + JSON.stringify(slots[i]) + ' plus what its running trees added ' +
                  JSON.stringify(added[0]) + ' is ' + JSON.stringify(wants[0]));
  });
}

async function runSeed(scene, seed) {
  const random = fuzzRandom(seed);
  const host = new cc.Node();
  scene.addChild(host);
  const comps = [];
  for (let i = 0; i < COMPOSITIONS; ++i) comps.push(makeComposition(random, host, i));
  const failures = [];
  let checks = 0;
  for (let frame = 0; frame <= LAST_START; ++frame) {
    for (const comp of comps) {
      for (const c of comp.actors)
        for (const run of c.trees) if (run.frame === frame) startTree(c, run);
      if (frame > 0 && frame < LAST_EVENT) {
        for (let k = random() < 0.35 ? 1 + Math.floor(random() * 3) : 0; k > 0; --k)
          comp.events.push('frame ' + frame + ': ' + disturb(random, comp));
        if (random() < 0.15) comp.events.push('frame ' + frame + ': ' + scriptMove(random, comp));
        if (random() < 0.1) comp.events.push('frame ' + frame + ': ' + scriptStop(random, comp));
      }
    }
    await runFrames(1);
    // Laid out at once now and then (the script may have moved a child
    // just before), and at the landing frame, after which nothing changes.
    for (const comp of comps) {
      const landing = frame === LANDING;
      if (!landing && !(frame < LAST_EVENT && random() < 0.07)) continue;
      if (!landing && random() < 0.5) comp.events.push('frame ' + frame + ' (after it): ' + scriptMove(random, comp));
      comp.events.push('frame ' + frame + ': laid out and checked');
      check(seed, comp, failures);
      ++checks;
    }
  }
  await waitUntil(() => comps.every((comp) => comp.actors.every((c) => c.w.getNumberOfRunningActions() === 0)), 900);
  await runFrames(1);
  // Landed: in the slot of the landing frame plus the whole moves of the
  // trees running then and of those started after it. (A list view places
  // its items at every frame: once their trees have ended, in their slots.)
  let children = 0;
  for (const comp of comps) {
    for (const c of comp.order) {
      ++children;
      const later = c.trees.filter((run) => run.frame > LANDING);
      const trees = comp.type === LIST ? [] : [...c.landing.live, ...later].map((run) => run.tree);
      const whole = sum(trees.map((t) => addedAt(t, 1)));
      if (c.landing.held || whole.placed) continue;
      const want = P(c.landing.slot.x + whole.x, c.landing.slot.y + whole.y);
      const got = c.w.getPosition();
      if (near(got, want)) continue;
      failures.push(describe(seed, comp, c) + '\n  landed at ' + JSON.stringify(got) + ', its slot ' +
                    JSON.stringify(c.landing.slot) + ' plus the whole moves ' + JSON.stringify(whole) + ' is ' + JSON.stringify(want));
    }
    // Laid out once more, all actions ended: each in its slot.
    check(seed, comp, failures);
  }
  for (const comp of comps)
    for (const c of comp.actors) for (const run of c.trees) if (run.action) run.action.release();
  assert(failures.length === 0, 'seed ' + seed + ': ' + failures.length + ' misplaced in ' + checks + ' layouts of ' + children +
         ' children; the first:\n' + failures.slice(0, 3).join('\n'));
  host.removeFromParent();
}

// --- hostile: callbacks and conversions that call back destructively
async function runHostile(scene, seed) {
  const random = fuzzRandom(seed ^ 0x5bd1e995);
  const host = new cc.Node();
  scene.addChild(host);
  const comps = [];
  // The layouts are kept (a callback may take one off the stage and bring
  // it back); the widgets are not: one taken off is gone, and calls on it
  // throw, as they should.
  for (let i = 0; i < 12; ++i) {
    comps.push(makeComposition(random, host, i));
    comps[i].layout.retain();
  }
  const attempt = (fn) => { try { fn(); } catch (e) { assert(e instanceof Error, String(e)); } };
  const HOSTILE = [
    (comp) => { const c = random.pick(comp.order); c.w.removeFromParent(); },
    (comp) => {
      const c = random.pick(comp.order);
      if (c.w.getParent()) return;
      if (comp.type === LIST) comp.layout.pushBackCustomItem(c.w); else comp.layout.addChild(c.w);
    },
    (comp) => comp.layout.removeAllChildren(),
    (comp) => comp.layout.forceDoLayout(),
    (comp) => comp.layout.setLayoutType(random.pick([0, 1, 2, 3])),
    (comp) => comp.layout.setContentSize(size(random() * 300, random() * 300)),
    (comp) => random.pick(comp.order).w.setContentSize(size(random() * 90, random() * 90)),
    (comp) => random.pick(comp.order).w.setPosition(coord(random), coord(random)),
    (comp) => random.pick(comp.order).w.stopAllActions(),
    (comp) => { comp.layout.removeFromParent(); },
    (comp) => { if (!comp.layout.getParent()) host.addChild(comp.layout); },
    () => __test.gc(),
  ];
  let depth = 0;
  const hit = () => {
    if (depth >= 2) return;
    ++depth;
    const comp = random.pick(comps);
    attempt(() => random.pick(HOSTILE)(comp));
    --depth;
  };
  const num = (v) => random() < 0.3 ? { valueOf() { hit(); return v; } } : v;
  for (let frame = 0; frame < 60; ++frame) {
    for (const comp of comps) {
      if (random() < 0.3) {
        const c = random.pick(comp.actors);
        attempt(() => c.w.runAction(buildTree(makeTree(random, 3), num, random() < 0.5 ? hit : null)));
      }
      if (random() < 0.2) hit();
      if (random() < 0.2) {
        const c = random.pick(comp.order);
        attempt(() => c.w.setContentSize({ width: num(random() * 80), height: num(random() * 80) }));
      }
    }
    await runFrames(1);
  }
  for (const comp of comps) {
    for (const c of comp.order) attempt(() => c.w.stopAllActions());
    if (comp.type === LIST) comp.layout.refreshView(); else comp.layout.forceDoLayout();
    if (!comp.layout.getParent()) host.addChild(comp.layout);
  }
  await runFrames(2);
  host.removeFromParent();
  for (const comp of comps) comp.layout.release();
  __test.takeReportedErrors();
}

(async function () {
  __test.openView(480, 320);
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);
  for (const seed of SEEDS) await runSeed(scene, seed);
  for (const seed of SEEDS) await runHostile(scene, seed);
})();
