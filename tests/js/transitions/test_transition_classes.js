// The 37 transition classes as scripts see them: every class constructed and
// created with its prototype chain, the family's create and its errors, the
// flips' orientation chain, the fade's colour chain, the page turn's flag,
// the oriented scene, the actions the transitions expose, and the easing
// interface reached through another transition.
const scene = cc.Scene.create();
const other = cc.Scene.create();

// [class, parent class (null: TransitionScene itself), create's extra argument]
const CLASSES = [
  ['TransitionScene', 'Scene'], ['TransitionSceneOriented', 'TransitionScene', 0],
  ['TransitionRotoZoom', 'TransitionScene'], ['TransitionJumpZoom', 'TransitionScene'],
  ['TransitionMoveInL', 'TransitionScene'], ['TransitionMoveInR', 'TransitionMoveInL'],
  ['TransitionMoveInT', 'TransitionMoveInL'], ['TransitionMoveInB', 'TransitionMoveInL'],
  ['TransitionSlideInL', 'TransitionScene'], ['TransitionSlideInR', 'TransitionSlideInL'],
  ['TransitionSlideInB', 'TransitionSlideInL'], ['TransitionSlideInT', 'TransitionSlideInL'],
  ['TransitionShrinkGrow', 'TransitionScene'],
  ['TransitionFlipX', 'TransitionSceneOriented'], ['TransitionFlipY', 'TransitionSceneOriented'],
  ['TransitionFlipAngular', 'TransitionSceneOriented'], ['TransitionZoomFlipX', 'TransitionSceneOriented'],
  ['TransitionZoomFlipY', 'TransitionSceneOriented'], ['TransitionZoomFlipAngular', 'TransitionSceneOriented'],
  ['TransitionFade', 'TransitionScene'], ['TransitionCrossFade', 'TransitionScene'],
  ['TransitionTurnOffTiles', 'TransitionScene'], ['TransitionSplitCols', 'TransitionScene'],
  ['TransitionSplitRows', 'TransitionSplitCols'], ['TransitionFadeTR', 'TransitionScene'],
  ['TransitionFadeBL', 'TransitionFadeTR'], ['TransitionFadeUp', 'TransitionFadeTR'],
  ['TransitionFadeDown', 'TransitionFadeTR'], ['TransitionPageTurn', 'TransitionScene', false],
  ['TransitionProgress', 'TransitionScene'], ['TransitionProgressRadialCCW', 'TransitionProgress'],
  ['TransitionProgressRadialCW', 'TransitionProgress'], ['TransitionProgressHorizontal', 'TransitionProgress'],
  ['TransitionProgressVertical', 'TransitionProgress'], ['TransitionProgressInOut', 'TransitionProgress'],
  ['TransitionProgressOutIn', 'TransitionProgress'],
];
assertEq(CLASSES.length, 36, 'with TransitionEaseScene: 37 classes');

for (const [name, parent, extra] of CLASSES) {
  const C = cc[name];
  assertEq(typeof C, 'function', 'cc.' + name);
  assert(Object.getPrototypeOf(C.prototype) === cc[parent].prototype, name + ' extends ' + parent);
  assert(C.prototype instanceof cc.Scene, name + ' is a scene class');
  // The default JS constructor: an object of its own class.
  const made = new C();
  assert(Object.getPrototypeOf(made) === C.prototype, 'new cc.' + name);
  // create: the family's two arguments, a third for the two classes that need one.
  const args = extra === undefined ? [0.5, scene] : [0.5, scene, extra];
  const t = C.create.apply(C, args);
  assert(t instanceof C && Object.getPrototypeOf(t) === C.prototype, name + '.create gives a ' + name);
  assertEq(C.create.length, args.length, name + '.create.length');
  // The short count message of every static create.
  assertThrows(() => C.create(0.5), 'js_cocos2dx_' + name + '_create : wrong number of arguments');
  assertThrows(() => C.create(), 'js_cocos2dx_' + name + '_create : wrong number of arguments');
  // A paired object that is not a scene, an object without a native.
  const bad = extra === undefined ? [1, new cc.Node()] : [1, new cc.Node(), extra];
  if (name === 'TransitionFade' || /Flip/.test(name))
    assertThrows(() => C.create.apply(C, bad), 'js_cocos2dx_' + name + '_create : wrong number of arguments');
  else
    assertThrows(() => C.create.apply(C, bad), 'js_cocos2dx_' + name + '_create : Error processing arguments');
  const unpaired = extra === undefined ? [1, {}] : [1, {}, extra];
  assertThrows(() => C.create.apply(C, unpaired), /^Error: Invalid Native Object$|^Invalid Native Object$/);
}

// --- TransitionEaseScene: refused without a message, never an object of its own
let refused = false;
try { new cc.TransitionEaseScene(); } catch (e) { refused = true; }
assert(refused, 'new cc.TransitionEaseScene() is refused');
assertEq(Object.getPrototypeOf(cc.TransitionEaseScene.prototype), Object.prototype, 'no parent prototype');
assertEq(typeof cc.TransitionEaseScene.create, 'undefined');

// --- the family (told on CrossFade)
assertThrows(() => cc.TransitionCrossFade.create(1), 'js_cocos2dx_TransitionCrossFade_create : wrong number of arguments');
assertThrows(() => cc.TransitionCrossFade.create(1, null), 'js_cocos2dx_TransitionCrossFade_create : Error processing arguments');
assertThrows(() => cc.TransitionCrossFade.create(1, 5), 'js_cocos2dx_TransitionCrossFade_create : Error processing arguments');
assertThrows(() => cc.TransitionFade.create(1, null), 'js_cocos2dx_TransitionFade_create : wrong number of arguments');
__test.takeLog();
assertThrows(() => cc.TransitionCrossFade.create(1, {}), 'Invalid Native Object');
assert(/js_cocos2dx_TransitionCrossFade_create/.test(__test.takeLog().join('\n')), 'the log line names the native');
assertThrows(() => cc.TransitionFade.create(1, {}, { r: 0, g: 0, b: 0 }), /^(Error: )?Invalid Native Object$/);
assert(cc.TransitionCrossFade.create('0.5', scene) instanceof cc.TransitionCrossFade, 'a numeric string is a duration');
assert(cc.TransitionCrossFade.create(undefined, scene) instanceof cc.TransitionCrossFade, 'NaN goes to the engine');
// A duration whose conversion throws: the pending error, no report of its own.
assertThrows(() => cc.TransitionCrossFade.create({ valueOf() { throw new Error('no number'); } }, scene), 'no number');
// A transition cannot lead to itself: the engine refuses, create gives null.
const self = new cc.TransitionCrossFade();
assertEq(self.initWithDuration(1, self), false, 'a transition is not its own in-scene');
assertEq(self.initWithDuration(1, scene), true);

// --- TransitionScene's methods
const ts = cc.TransitionScene.create(1, scene);
assertThrows(() => ts.finish(1), 'js_cocos2dx_TransitionScene_finish : wrong number of arguments: 1, was expecting 0');
assertThrows(() => ts.hideOutShowIn(1, 2), 'js_cocos2dx_TransitionScene_hideOutShowIn : wrong number of arguments: 2, was expecting 0');
assertThrows(() => ts.initWithDuration(1), 'js_cocos2dx_TransitionScene_initWithDuration : wrong number of arguments: 1, was expecting 2');
assertThrows(() => ts.initWithDuration(1, null), 'js_cocos2dx_TransitionScene_initWithDuration : Error processing arguments');
assertThrows(() => cc.TransitionScene.prototype.finish.call({}), 'js_cocos2dx_TransitionScene_finish : Invalid Native Object');
assertThrows(() => cc.TransitionScene.prototype.finish.call(scene), 'js_cocos2dx_TransitionScene_finish : Invalid Native Object');
scene.setVisible(false);
ts.hideOutShowIn();
assertEq(scene.isVisible(), true, 'hideOutShowIn shows the in-scene');
scene.setPosition(5, 5);
ts.finish();  // not started: nothing moves, nothing is replaced
assertEq(scene.getPosition(), { x: 5, y: 5 });
scene.setPosition(0, 0);
assertEq(ts.initWithDuration(2, other), true, 'initWithDuration takes a new in-scene');
// new + initWithDuration: a working transition.
const fresh = new cc.TransitionRotoZoom();
assertEq(fresh.initWithDuration(0.25, scene), true);
assert(fresh instanceof cc.TransitionRotoZoom);

// --- TransitionSceneOriented: always three arguments
const ORIENT = 'js_cocos2dx_TransitionSceneOriented_';
assert(cc.TransitionSceneOriented.create(1, scene, 1) instanceof cc.TransitionSceneOriented);
assertThrows(() => cc.TransitionSceneOriented.create(1, scene), ORIENT + 'create : wrong number of arguments');
assertThrows(() => cc.TransitionSceneOriented.create(1, scene, 'up'), ORIENT + 'create : Error processing arguments');
const oriented = new cc.TransitionSceneOriented();
assertEq(oriented.initWithDuration(1, scene, 0), true);
assertThrows(() => oriented.initWithDuration(1, scene, NaN), ORIENT + 'initWithDuration : Error processing arguments');
assertThrows(() => oriented.initWithDuration(1, scene), ORIENT + 'initWithDuration : wrong number of arguments: 2, was expecting 3');
// The flips reach the oriented initWithDuration first on their prototype chain.
assertEq(cc.TransitionFlipX.create(1, scene).initWithDuration(1, other, 1), true);
assertThrows(() => cc.TransitionFlipX.create(1, scene).initWithDuration(1, other),
             ORIENT + 'initWithDuration : wrong number of arguments: 2, was expecting 3');

// --- the six flips: with or without orientation
for (const name of ['TransitionFlipX', 'TransitionFlipY', 'TransitionFlipAngular', 'TransitionZoomFlipX',
                    'TransitionZoomFlipY', 'TransitionZoomFlipAngular']) {
  const C = cc[name];
  const msg = 'js_cocos2dx_' + name + '_create : wrong number of arguments';
  for (const args of [[1, scene], [1, scene, 0], [1, scene, 1], [1, scene, 1.9], [1, scene, '1']])
    assert(C.create.apply(C, args) instanceof C, name + '.create(' + args.length + ' args)');
  for (const args of [[1, scene, 'up'], [1, scene, NaN], [1, scene, undefined], [1, null], [1, null, 0], [1, 'x', 0],
                      [1, scene, 0, 0], [{ valueOf() { throw new Error('dur'); } }, scene]])
    assertThrows(() => C.create.apply(C, args), msg);
  assertThrows(() => C.create(1, {}, 0), /^(Error: )?Invalid Native Object$/);
  assertThrows(() => C.create(1, {}), /^(Error: )?Invalid Native Object$/);
}

// --- TransitionFade: black or the colour given
const FADE = 'js_cocos2dx_TransitionFade_';
assert(cc.TransitionFade.create(1, scene) instanceof cc.TransitionFade);
assert(cc.TransitionFade.create(1, scene, { r: 255, g: 0, b: 0 }) instanceof cc.TransitionFade);
assertThrows(() => cc.TransitionFade.create(1, scene, 'red'), FADE + 'create : wrong number of arguments');
assertThrows(() => cc.TransitionFade.create(1, scene, null), FADE + 'create : wrong number of arguments');
const fade = new cc.TransitionFade();
assertEq(fade.initWithDuration(1, scene), true);
assertEq(fade.initWithDuration(1, scene, { r: 0, g: 0, b: 255 }), true);
assertThrows(() => fade.initWithDuration(1, scene, 'blue'), FADE + 'initWithDuration : wrong number of arguments');
assertThrows(() => fade.initWithDuration(1), FADE + 'initWithDuration : wrong number of arguments');
assertThrows(() => cc.TransitionFade.prototype.initWithDuration.call(new cc.Node(), 1, scene),
             FADE + 'initWithDuration : Invalid Native Object');
assertThrows(() => fade.initWithDuration(1, {}), /^(Error: )?Invalid Native Object$/);

// --- TransitionPageTurn: the backwards flag by ToBoolean
const PAGE = 'js_cocos2dx_TransitionPageTurn_';
for (const flag of [0, '', 'no', true, null, {}])
  assert(cc.TransitionPageTurn.create(1, scene, flag) instanceof cc.TransitionPageTurn, 'page turn flag ' + flag);
assertThrows(() => cc.TransitionPageTurn.create(1, scene), PAGE + 'create : wrong number of arguments');
const page = cc.TransitionPageTurn.create(1, scene, false);
assert(page.actionWithSize({ width: 16, height: 12 }) instanceof cc.PageTurn3D, 'forwards: the page turn itself');
const back = cc.TransitionPageTurn.create(1, scene, 'no');
assert(back.actionWithSize({ width: 16, height: 12 }) instanceof cc.ReverseTime, 'backwards: the turn reversed');
assertThrows(() => page.actionWithSize(5), PAGE + 'actionWithSize : Error processing arguments');
assertThrows(() => page.actionWithSize(), PAGE + 'actionWithSize : wrong number of arguments: 0, was expecting 1');
assertEq(page.initWithDuration(1, other, true), true);
assertThrows(() => page.initWithDuration(1, other), PAGE + 'initWithDuration : wrong number of arguments: 2, was expecting 3');

// --- actionWithSize of the FadeTR family: the subclass's own tiles
const size = { width: 8, height: 6 };
const tiles = { TransitionFadeTR: 'FadeOutTRTiles', TransitionFadeBL: 'FadeOutBLTiles',
                TransitionFadeUp: 'FadeOutUpTiles', TransitionFadeDown: 'FadeOutDownTiles' };
for (const name in tiles) {
  const a = cc[name].create(1, scene).actionWithSize(size);
  assert(a !== null && Object.getPrototypeOf(a) === cc[tiles[name]].prototype, name + ' fades with ' + tiles[name]);
  assertEq(a.getGrid().getGridSize(), size);
}
assertEq(cc.TransitionFadeBL.prototype.actionWithSize, cc.TransitionFadeTR.prototype.actionWithSize);
assertThrows(() => cc.TransitionFadeTR.prototype.actionWithSize.call(cc.TransitionCrossFade.create(1, scene), size),
             'js_cocos2dx_TransitionFadeTR_actionWithSize : Invalid Native Object');

// --- action(): the moves of the slides and move-ins, the split of the columns
const moveIn = cc.TransitionMoveInR.create(1, scene).action();
assert(moveIn instanceof cc.MoveTo, 'MoveInR moves to its place through the MoveInL native');
assertEq(moveIn.getDuration(), 1);
const winSize = cc.Director.getInstance().getWinSize();
for (const [name, dx, dy] of [['TransitionSlideInL', 1, 0], ['TransitionSlideInR', -1, 0],
                              ['TransitionSlideInB', 0, 1], ['TransitionSlideInT', 0, -1]]) {
  const a = cc[name].create(2, scene).action();
  assert(a instanceof cc.MoveBy, name + '.action is a MoveBy');
  // Running it on a node shows its direction.
  const n = new cc.Node();
  a.startWithTarget(n);
  a.update(1);
  const p = n.getPosition();
  assertEq([Math.sign(p.x), Math.sign(p.y)], [dx, dy], name + ' moves its way');
  assert(Math.abs(p.x) === 0 || Math.abs(Math.abs(p.x) - (winSize.width - 0.5)) < 1e-3, name + ' by the window less 0.5');
}
assert(cc.TransitionSplitCols.create(1, scene).action() instanceof cc.SplitCols);
assert(cc.TransitionSplitRows.create(1, scene).action() instanceof cc.SplitRows, 'SplitRows: its own action');
assertEq(cc.TransitionSplitCols.create(1, scene).action().getDuration(), 0.5, 'the split takes half');
assertThrows(() => cc.TransitionSlideInR.create(1, scene).action(1),
             'js_cocos2dx_TransitionSlideInR_action : wrong number of arguments: 1, was expecting 0');

// --- easeActionWithAction: of each class with an easing part, and through the interface
const move = () => cc.MoveBy.create(1, { x: 1, y: 1 });
const EASE = { TransitionMoveInL: cc.EaseOut, TransitionSlideInL: cc.EaseOut, TransitionShrinkGrow: cc.EaseOut,
               TransitionSplitCols: cc.EaseInOut, TransitionTurnOffTiles: null, TransitionFadeTR: null };
for (const name in EASE) {
  const t = cc[name].create(1, scene);
  const a = move();
  const own = t.easeActionWithAction(a);
  const viaInterface = cc.TransitionEaseScene.prototype.easeActionWithAction.call(t, move());
  if (EASE[name]) {
    assert(own instanceof EASE[name] && own.getInnerAction() === a, name + ' eases the action');
    assert(viaInterface instanceof EASE[name], name + ' through the interface: its own easing');
  } else {
    assert(own === a, name + ' hands the action back');
    assert(viaInterface instanceof cc.MoveBy);
  }
  assertThrows(() => t.easeActionWithAction(null), 'js_cocos2dx_' + name + '_easeActionWithAction : Error processing arguments');
  assertThrows(() => t.easeActionWithAction(new cc.Node()), 'js_cocos2dx_' + name + '_easeActionWithAction : Error processing arguments');
}
// Subclasses reach their parent's easing; the interface reaches them too.
assert(cc.TransitionMoveInB.create(1, scene).easeActionWithAction(move()) instanceof cc.EaseOut);
assert(cc.TransitionEaseScene.prototype.easeActionWithAction.call(cc.TransitionFadeDown.create(1, scene), move()) instanceof cc.MoveBy);
const EASE_NATIVE = 'js_cocos2dx_TransitionEaseScene_easeActionWithAction';
for (const wrong of [cc.TransitionCrossFade.create(1, scene), cc.TransitionFlipX.create(1, scene), new cc.Node(), {}])
  assertThrows(() => cc.TransitionEaseScene.prototype.easeActionWithAction.call(wrong, move()), EASE_NATIVE + ' : Invalid Native Object');
const slide = cc.TransitionSlideInL.create(1, scene);
assertThrows(() => cc.TransitionEaseScene.prototype.easeActionWithAction.call(slide, 3), EASE_NATIVE + ' : Error processing arguments');
assertThrows(() => cc.TransitionEaseScene.prototype.easeActionWithAction.call(slide, {}), /^(Error: )?Invalid Native Object$/);
assertThrows(() => cc.TransitionEaseScene.prototype.easeActionWithAction.call(slide),
             EASE_NATIVE + ' : wrong number of arguments: 0, was expecting 1');
__test.takeReportedErrors();
