// Random layouts of random widgets whose children hop and slide while the
// layout lays them out again: vertical and horizontal linear layouts,
// relative layouts (siblings against each other, none in a ring) and list
// views, holding plain widgets, texts (wrapped or not), nine-slice buttons,
// image views and layouts. Relative actions (MoveBy, JumpBy, BezierBy, waits,
// and sequences and spawns of them, one or two trees on a child) start at
// random frames, and at random frames meanwhile children are resized,
// rescaled, given other parameters, the layout is resized or switched
// between vertical and horizontal, and siblings without actions come and go,
// laid out at the next frame or at once.
//
// The property: once the actions have ended, each child stands in its final
// slot plus what its actions add. The oracle builds a fresh layout of the
// final kind and size, holding fresh widgets made the same way as the
// children now are, lays it out once, and adds the sum of each child's
// displacements (each move's, jump's and curve's end) to where its copy
// stands.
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

// --- relative actions and what they add
const DURATIONS = [0, 0.001, 0.03, 0.1, 0.2, 0.35, 0.5];
const coord = (random) => Math.round((random() * 160 - 80) * 4) / 4;
function makeTree(random, depth) {
  if (depth > 0 && random() < 0.45) {
    const kids = [];
    for (let n = 2 + Math.floor(random() * 2); n > 0; --n) kids.push(makeTree(random, depth - 1));
    return { k: random() < 0.5 ? 'seq' : 'spawn', kids };
  }
  const d = random.pick(DURATIONS);
  switch (random.pick(['move', 'jump', 'jump', 'bezier', 'delay'])) {
    case 'move': return { k: 'move', d, x: coord(random), y: coord(random) };
    case 'jump': return { k: 'jump', d, x: coord(random), y: coord(random), h: coord(random), j: 1 + Math.floor(random() * 3) };
    case 'bezier': return { k: 'bezier', d, c: [P(coord(random), coord(random)), P(coord(random), coord(random)), P(coord(random), coord(random))] };
    default: return { k: 'delay', d };
  }
}
function buildTree(t, num = (v) => v, call = null) {
  const b = (c) => buildTree(c, num, call);
  switch (t.k) {
    case 'seq': return cc.Sequence.create(call ? [...t.kids.map(b), cc.CallFunc.create(call)] : t.kids.map(b));
    case 'spawn': return cc.Spawn.create(t.kids.map(b));
    case 'move': return cc.MoveBy.create(num(t.d), P(t.x, t.y));
    case 'jump': return cc.JumpBy.create(num(t.d), P(t.x, t.y), t.h, t.j);
    case 'bezier': return cc.BezierBy.create(num(t.d), t.c);
    default: return cc.DelayTime.create(num(t.d));
  }
}
function displacement(t) {
  switch (t.k) {
    case 'seq': case 'spawn': return t.kids.map(displacement).reduce((a, b) => P(a.x + b.x, a.y + b.y), P(0, 0));
    case 'move': case 'jump': return P(t.x, t.y);
    case 'bezier': return t.c[2];
    default: return P(0, 0);
  }
}
function showTree(t) {
  switch (t.k) {
    case 'seq': return 'Sequence(' + t.kids.map(showTree).join(', ') + ')';
    case 'spawn': return 'Spawn(' + t.kids.map(showTree).join(', ') + ')';
    case 'move': return 'MoveBy(' + t.d + ', ' + JSON.stringify(P(t.x, t.y)) + ')';
    case 'jump': return 'JumpBy(' + t.d + ', ' + JSON.stringify(P(t.x, t.y)) + ', ' + t.h + ', ' + t.j + ')';
    case 'bezier': return 'BezierBy(' + t.d + ', ' + JSON.stringify(t.c) + ')';
    default: return 'DelayTime(' + t.d + ')';
  }
}

// --- compositions
const GRAVITIES = [0, 1, 2, 3, 4, 5, 6];
const PARENT_ALIGNS = [1, 2, 3, 4, 5, 6, 7, 8, 9];
const SIBLING_ALIGNS = [10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21];
const margin = (random) => random() < 0.4 ? { left: 0, top: 0, right: 0, bottom: 0 }
  : { left: Math.floor(random() * 12), top: Math.floor(random() * 12), right: Math.floor(random() * 12),
      bottom: Math.floor(random() * 12) };

// A parameter for a child of the composition's kind: a relative child
// stands against the layout, against an actor made before it (so names
// never close a ring), or, when it is made, where it is (no alignment: its
// slot is where it came, and a child given no alignment later would keep
// the slot it had then, which only its history tells).
function paramFor(random, comp, index, made) {
  if (comp.type === VERTICAL || comp.type === HORIZONTAL) return { linear: true, gravity: random.pick(GRAVITIES), margin: margin(random) };
  const name = index === null ? '' : 'c' + index;
  const r = random();
  if (index !== null && index > 0 && r < 0.5)
    return { align: random.pick(SIBLING_ALIGNS), name, to: 'c' + Math.floor(random() * index), margin: margin(random) };
  return { align: r < 0.9 || !made ? random.pick(PARENT_ALIGNS) : 0, name, to: '', margin: margin(random) };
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
  if (comp.type !== LIST) op(['param', paramFor(random, comp, index, true)]);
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
    // One or two trees, the first maybe as it is added, before any frame.
    for (let t = random() < 0.3 ? 2 : 1; t > 0; --t)
      c.trees.push({ tree: makeTree(random, 3), frame: random() < 0.3 ? 0 : Math.floor(random() * 40) });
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
    const o = ['param', paramFor(random, comp, c.index, false)];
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

function describe(seed, comp, c) {
  return 'seed ' + seed + ', composition ' + comp.id + ' (' + ({ 1: 'vertical', 2: 'horizontal', 3: 'relative' }[comp.type] || 'list') +
    ' ' + JSON.stringify(comp.size) + ', ' + comp.order.length + ' children), ' + c.kind + ' ' +
    (c.index === null ? 'filler' : 'actor ' + c.index) + ' made by ' + JSON.stringify(c.ops) +
    '\n  trees: ' + c.trees.map((t) => 'frame ' + t.frame + ': ' + showTree(t.tree)).join('; ') +
    '\n  events: ' + comp.events.join('; ');
}

async function runSeed(scene, seed) {
  const random = fuzzRandom(seed);
  const host = new cc.Node();
  scene.addChild(host);
  const comps = [];
  for (let i = 0; i < COMPOSITIONS; ++i) comps.push(makeComposition(random, host, i));
  const lastStart = 40, quiet = 60;
  for (let frame = 0; frame < lastStart + quiet; ++frame) {
    for (const comp of comps) {
      for (const c of comp.actors)
        for (const t of c.trees) if (t.frame === frame) c.w.runAction(buildTree(t.tree));
      if (frame > 0 && frame < lastStart + quiet / 2) {
        for (let k = random() < 0.35 ? 1 + Math.floor(random() * 3) : 0; k > 0; --k)
          comp.events.push('frame ' + frame + ': ' + disturb(random, comp));
      }
    }
    await runFrames(1);
  }
  await waitUntil(() => comps.every((comp) => comp.actors.every((c) => c.w.getNumberOfRunningActions() === 0)), 600);
  await runFrames(1);
  const failures = [];
  let children = 0;
  for (const comp of comps) {
    const slots = oracle(comp);
    comp.order.forEach((c, i) => {
      ++children;
      const add = c.trees.map((t) => displacement(t.tree)).reduce((a, b) => P(a.x + b.x, a.y + b.y), P(0, 0));
      const want = P(slots[i].x + add.x, slots[i].y + add.y);
      const got = c.w.getPosition();
      if (Math.abs(got.x - want.x) < TOLERANCE && Math.abs(got.y - want.y) < TOLERANCE) return;
      failures.push(describe(seed, comp, c) + '\n  stands at ' + JSON.stringify(got) + ', its slot ' +
                    JSON.stringify(slots[i]) + ' plus ' + JSON.stringify(add) + ' is ' + JSON.stringify(want));
    });
  }
  assert(failures.length === 0, 'seed ' + seed + ': ' + failures.length + ' of ' + children +
         ' children off their slot plus their moves; the first:\n' + failures.slice(0, 3).join('\n'));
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
