// Re-pointing under fire: every setter, `init` and adder of the core classes
// (nodes, layers, menus, particles, actions and their containers) is called
// on holders that are running, with engine objects that die at the end of
// the frame (nobody else keeps them), with other running holders, and with
// hostile arguments whose conversion removes, stops or re-initialises
// things; the callbacks the core calls out to (callback actions inside
// containers, life-cycle handlers, schedules, menu items) do the same to
// their own sender and its parent. Frames are stepped between rounds and
// the collector runs: nothing crashes, hangs or aborts. Fixed seed.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');

const NODE_CLASSES = ['Node', 'Sprite', 'Layer', 'LayerColor', 'LayerGradient', 'LayerMultiplex', 'Menu',
  'MenuItem', 'MenuItemLabel', 'MenuItemToggle', 'ProtectedNode', 'ClippingNode', 'ProgressTimer', 'ParallaxNode',
  'NodeGrid', 'ParticleSystem', 'MotionStreak', 'SpriteBatchNode', 'RenderTexture', 'DrawNode'];
const ACTION_CLASSES = ['Action', 'ActionInterval', 'Sequence', 'Spawn', 'Repeat', 'RepeatForever', 'Speed',
  'TargetedAction', 'ActionEase', 'EaseRateAction', 'EaseIn', 'EaseElastic', 'ReverseTime', 'Follow', 'CallFunc',
  'Animate', 'ActionManager'];
const REPOINTING = /^(set|init|add|run|replace|switch|push|insert|reorder|remove)/;

const random = fuzzRandom(0x5EED0C0E);
const pick = random.pick;
const P = (x, y) => ({ x, y });

(async function () {
  const director = cc.Director.getInstance();
  const scene = await runningScene();
  const am = director.getActionManager();

  const exists = (name) => typeof cc[name] === 'function';
  const calls = classCalls(cc, NODE_CLASSES.concat(ACTION_CLASSES).filter(exists))
    .filter((c) => !c.isStatic && REPOINTING.test(c.where.split('.')[1] || ''));
  assert(calls.length > 100, 'the re-pointing calls were found: ' + calls.length);

  // Running holders: nodes in the scene, actions running on them.
  const nodes = [];
  const makeNode = () => {
    const make = pick([() => new cc.Node(), () => new cc.Sprite(), () => new cc.Layer(), () => new cc.ProtectedNode(),
      () => cc.LayerMultiplex.create(new cc.Layer(), new cc.Layer()), () => new cc.Menu(),
      () => cc.ParticleSystem.createWithTotalParticles(3), () => new cc.NodeGrid(), () => new cc.ClippingNode()]);
    let n = null;
    try { n = make(); } catch (e) { return null; }
    const parent = nodes.length > 0 && random() < 0.5 ? pick(nodes) : scene;
    try { parent.addChild(n); } catch (e) { /* a parent gone or too deep */ }
    nodes.push(n);
    if (nodes.length > 24) nodes.shift();
    wireNode(n);
    return n;
  };

  // A node's handlers turn against it and its parent.
  const wireNode = (n) => {
    const r = random();
    if (r < 0.2) n.onExit = function () { cc.Node.prototype.onExit.call(this); const p = this.getParent(); if (p && random() < 0.5) p.removeFromParent(); };
    else if (r < 0.35) n.onEnter = function () { cc.Node.prototype.onEnter.call(this); if (random() < 0.3) this.removeFromParent(); };
    else if (r < 0.5) n.scheduleOnce(function () { const p = this.getParent(); this.removeFromParent(); if (p && random() < 0.3) p.removeFromParent(); }, 0);
  };

  const actions = [];
  const leaf = () => pick([() => cc.DelayTime.create(0.02 * random()), () => cc.MoveBy.create(0.05, P(3, 3)),
    () => cc.FadeTo.create(0.05, 20), () => cc.Blink.create(0.05, 2), () => callback()])();
  // A callback that re-initialises, replaces or drops what it runs in.
  const callback = () => cc.CallFunc.create(function () {
    const a = pick(actions), n = pick(nodes);
    try {
      switch (Math.floor(random() * 7)) {
        case 0: if (a && a.initWithTwoActions) a.initWithTwoActions(leaf(), leaf()); break;
        case 1: if (a && a.setInnerAction) a.setInnerAction(cc.Sequence.create([leaf(), leaf()])); break;
        case 2: if (a && a.initWithAction) a.initWithAction(cc.Sequence.create([leaf(), leaf()]), 2); break;
        case 3: if (n) n.stopAllActions(); break;
        case 4: if (n) { const p = n.getParent(); n.removeFromParent(); if (p && p !== scene) p.removeFromParent(); } break;
        case 5: if (a && a.initWithTarget && n) a.initWithTarget(n, leaf()); break;
        case 6: __test.gc(); break;
      }
    } catch (e) { /* refused */ }
  });
  const container = () => pick([
    () => cc.Sequence.create([leaf(), leaf(), leaf()]), () => cc.Spawn.create([leaf(), leaf()]),
    () => cc.Repeat.create(cc.Sequence.create([leaf(), leaf()]), 3), () => cc.RepeatForever.create(cc.Sequence.create([leaf(), leaf()])),
    () => cc.Speed.create(cc.Sequence.create([leaf(), leaf()]), 1.5), () => cc.TargetedAction.create(pick(nodes) || new cc.Node(), cc.Sequence.create([leaf(), leaf()])),
    () => cc.EaseIn.create(cc.Sequence.create([leaf(), leaf()]), 2), () => cc.ReverseTime.create(cc.Sequence.create([leaf(), leaf()])),
  ])();
  const runSome = () => {
    const n = pick(nodes);
    if (!n) return;
    let a = null;
    try { a = container(); n.runAction(a); } catch (e) { return; }
    actions.push(a);
    if (actions.length > 40) actions.shift();
  };

  // Arguments: objects that die with the frame, running holders, plain values
  // and hostile ones.
  const dying = () => {
    try {
      return pick([() => new cc.Node(), () => new cc.Sprite(), () => new cc.Layer(), () => leaf(), () => container(),
        () => cc.Sequence.create([leaf(), leaf()])])();
    } catch (e) { return null; }  // made from a holder that is gone
  };
  const plain = [0, 1, -1, 2, 0.5, NaN, '', 'x', null, undefined, true, {}, [], P(1, 2)];
  const hostile = () => pick([
    { valueOf() { const n = pick(nodes); if (n) { n.stopAllActions(); n.removeFromParent(); } return 1; } },
    { valueOf() { am.update(0.05); return 0; } },
    { valueOf() { const a = pick(actions); try { if (a && a.initWithTwoActions) a.initWithTwoActions(leaf(), leaf()); } catch (e) {} return 2; } },
    { get x() { const n = pick(nodes); if (n) { const p = n.getParent(); if (p && p !== scene) p.removeFromParent(); } return 1; }, y: 1 },
    { valueOf() { __test.gc(); return 0; } },
  ]);
  const value = () => { const r = random(); return r < 0.45 ? dying() : r < 0.65 ? (pick(nodes) || pick(actions)) : r < 0.8 ? hostile() : pick(plain); };

  // Event sources whose callbacks turn on their sender and its parent: a
  // menu item in a menu, a touch listener on a node.
  const dispatcher = director.getEventDispatcher();
  const senders = () => {
    const holder = makeNode() || scene;
    const menu = new cc.Menu();
    try { holder.addChild(menu); } catch (e) { return; }
    const item = cc.MenuItem.create(function (sender) {
      const m = sender.getParent();
      switch (Math.floor(random() * 4)) {
        case 0: sender.removeFromParent(); break;
        case 1: if (m) { const p = m.getParent(); m.removeFromParent(); if (p && p !== scene) p.removeFromParent(); } break;
        case 2: sender.initWithCallback(function () { if (m) m.removeAllChildren(); }); break;
        case 3: if (m) m.removeAllChildren(); __test.gc(); break;
      }
    });
    menu.addChild(item);
    const listener = cc.EventListenerTouchOneByOne.create();
    const target = pick(nodes) || holder;
    listener.onTouchBegan = function () {
      const r = random();
      if (r < 0.3) { const p = target.getParent(); target.removeFromParent(); if (p && p !== scene) p.removeFromParent(); }
      else if (r < 0.5) dispatcher.removeEventListener(listener);
      else if (r < 0.6) __test.gc();
      return true;
    };
    listener.onTouchMoved = function () { if (random() < 0.5) target.removeFromParent(); };
    listener.onTouchEnded = function () { dispatcher.removeEventListenersForTarget(target); };
    try { dispatcher.addEventListenerWithSceneGraphPriority(listener, target); } catch (e) { /* target gone */ }
    return item;
  };

  for (let round = 0; round < 12; ++round) {
    for (let i = 0; i < 4; ++i) makeNode();
    for (let i = 0; i < 8; ++i) runSome();
    for (let i = 0; i < 3; ++i) {
      const item = senders();
      if (item) __core4.activate(item);
    }
    __core4.touch(0, [[round + 1, 1, 1]]);
    __core4.touch(1, [[round + 1, 2, 2]]);
    __core4.touch(2, [[round + 1, 2, 2]]);
    for (const c of calls) {
      const holders = c.cls && c.cls.prototype instanceof cc.Action || c.cls === cc.Action ? actions : nodes;
      const self = pick(holders.filter((h) => h instanceof c.cls)) || pick(holders);
      if (!self || c.spare) continue;
      const args = [];
      const argc = 1 + Math.floor(random() * 3);
      for (let k = 0; k < argc; ++k) args.push(value());
      try { c.fn.apply(self, args); } catch (e) { /* refused */ }
    }
    await runFrames(3);
    __test.gc();
    await runFrames(2);
  }
  for (const n of nodes) { try { n.removeFromParent(); } catch (e) { /* gone */ } }
  await runFrames(2);
  __test.takeReportedErrors();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
