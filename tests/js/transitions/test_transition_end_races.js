// A scene asked for around the end of a transition: the last scene the game
// asks for is the one on show, whichever frame the request falls in (before
// the transition's hand-over, in the frame it is made, or after it) and
// whatever makes it: a key between frames, a schedule, an action of one of
// the transition's scenes, or the scenes' own life-cycle handlers. The scene
// asked for is kept alive by the director while it waits (the script keeps
// no reference of its own: its label still works), and every scene goes
// through its life cycle in order, once (no enter while in, no exit while
// out, no finishing entering while out).
const d = cc.Director.getInstance();
const scheduler = d.getScheduler();
const KEY_L = 124;
const FADE = 0.3;  // the transition of the issue: 18 frames of 1/60 s

// --- life cycles: each scene is 'out' or 'in'; a call out of order is a fault
const states = new Map();
const faults = [];
function track(scene, name) {
  states.set(name, 'out');
  const step = (what, from, to) => () => {
    const now = states.get(name);
    if (from !== null && now !== from) faults.push(name + '.' + what + ' while ' + now);
    if (to !== null) states.set(name, to);
  };
  scene.setOnEnterCallback(step('onEnter', 'out', 'in'));
  scene.setOnExitCallback(step('onExit', 'in', 'out'));
  scene.setonEnterTransitionDidFinishCallback(step('enterDone', 'in', null));
  scene.setonExitTransitionDidStartCallback(step('exitStart', 'in', null));
  return scene;
}
// Every tracked scene is out but the one running (and those named).
function checkStates(what, alsoIn) {
  const running = d.getRunningScene();
  for (const [name, state] of states) {
    const shouldBeIn = (running && running.getName() === name) || (alsoIn || []).indexOf(name) >= 0;
    if (state !== (shouldBeIn ? 'in' : 'out')) faults.push(what + ': ' + name + ' is ' + state);
  }
  assertEq(faults, [], what);
}

// What makes the request (the request itself is `ask`).
let ask = null;
const keys = cc.EventListenerKeyboard.create();
keys._onKeyPressed = function (code) { if (code === KEY_L && ask) ask(); };
__core4.addListener(keys, 1);
const plainTarget = {};

const base = track(cc.Scene.create(), 'base');
base.setName('base');
base.retain();

// The requests: what the game asks for, and the scene that must show in the end.
const requests = {
  replace: (s) => d.replaceScene(s),
  replaceWithTransition: (s) => d.replaceScene(cc.TransitionFade.create(0.1, s)),
  push: (s) => d.pushScene(s),
  pop: () => d.popScene(),
};

// One round: a transition from A to the match M starts; the request is made
// `offset` frames later through `channel`. Returns the faults seen.
async function round(requestName, channel, offset) {
  const tag = requestName + ' by ' + channel + ' at frame ' + offset;
  d.popToRootScene();
  await runFrames(2);
  states.clear();
  states.set('base', base.isRunning() ? 'in' : 'out');
  const a = track(cc.Scene.create(), 'A');
  a.setName('A');
  d.pushScene(a);
  await runFrames(2);
  // The match and the leaderboard are held by nothing of the script's.
  let m = track(cc.Scene.create(), 'M');
  m.setName('M');
  const t = cc.TransitionFade.create(FADE, m);
  t.setName('T');
  track(t, 'T');
  // The leaderboard is made when it is asked for, as a game makes it, and
  // the script keeps only its label (its scores come later).
  let asked = 0, label = null, boardRef = null;
  ask = () => {
    ask = null;
    asked++;
    const board = track(cc.Scene.create(), 'L');
    board.setName('L');
    label = cc.Label.createWithSystemFont('scores', 'Arial', 20);
    board.addChild(label);
    boardRef = board;
    requests[requestName](board);
  };
  if (channel === 'action of the match') m.runAction(cc.Sequence.create(cc.DelayTime.create(offset / 60), cc.CallFunc.create(() => ask && ask())));
  if (channel === 'action of the scene left') a.runAction(cc.Sequence.create(cc.DelayTime.create(offset / 60), cc.CallFunc.create(() => ask && ask())));
  if (channel === 'schedule') scheduler.scheduleCallbackForTarget(plainTarget, function () { if (ask) ask(); }, 0, 0, offset / 60, false);
  if (channel === 'match finishes entering') m.setonEnterTransitionDidFinishCallback(((inner) => () => { inner(); if (ask) ask(); })(stepOf(m, 'M')));
  if (channel === 'scene left exits') a.setOnExitCallback(((inner) => () => { inner(); if (ask) ask(); })(exitOf('A')));
  d.replaceScene(t);
  m = null;
  if (channel === 'key') {
    await runFrames(offset);
    __core4.key(KEY_L, true);
    __core4.key(KEY_L, false);
  }
  await runFrames(45);
  __test.gc();
  scheduler.unscheduleAllCallbacksForTarget(plainTarget);
  ask = null;
  // An action of the scene left stops when it leaves (at the transition's
  // end): asked for later, nothing is asked, and the match stays.
  if (channel !== 'action of the scene left' || offset < 18) assertEq(asked, 1, tag + ': the request was made');
  const runningName = () => (d.getRunningScene() ? d.getRunningScene().getName() : null);
  const expected = !asked ? 'M' : requestName === 'pop' ? 'base' : 'L';
  assertEq(runningName(), expected, tag + ': the scene asked for last is on show');
  if (expected === 'L') {
    // The leaderboard's label is alive: the scene was never freed.
    label.setString('1. ada 120');
    assertEq(label.getString(), '1. ada 120', tag + ': the label works');
    assert(d.getRunningScene() === boardRef && boardRef.isRunning(), tag + ': the board runs');
  }
  checkStates(tag);
  if (requestName === 'push' && asked) {
    // Back from the pushed board: the match comes (through the transition
    // again when the board was pushed over it before its end).
    d.popScene();
    await runFrames(45);
    assertEq(runningName(), 'M', tag + ': popped back to the match');
    checkStates(tag + ', popped');
  }
  d.popToRootScene();
  await runFrames(2);
  assertEq(runningName(), 'base', tag + ': back to the base');
  checkStates(tag + ', back to the base');
}

// The handlers the tracker set, for channels that chain onto them.
function stepOf(scene, name) {
  return () => {
    if (states.get(name) !== 'in') faults.push(name + '.enterDone while ' + states.get(name));
  };
}
function exitOf(name) {
  return () => {
    if (states.get(name) !== 'in') faults.push(name + '.onExit while ' + states.get(name));
    states.set(name, 'out');
  };
}

(async function () {
  d.runWithScene(base);
  await runFrames(2);
  const offsets = [];
  for (let f = 14; f <= 22; f++) offsets.push(f);
  const timed = ['key', 'schedule', 'action of the match', 'action of the scene left'];
  for (const requestName of Object.keys(requests)) {
    for (const channel of timed)
      for (const offset of offsets) await round(requestName, channel, offset);
    for (const channel of ['match finishes entering', 'scene left exits']) await round(requestName, channel, 0);
  }
  __core4.removeListener(keys);
  d.popToRootScene();
  await runFrames(2);
  base.release();
})();
