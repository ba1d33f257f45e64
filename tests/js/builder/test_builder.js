// The scene reader: cc._Reader and cc.BuilderAnimationManager. A document of
// the project's JSON format is read into a node tree with its outlets and
// callbacks, sequences play over frames (keyframes, base values, chaining,
// tweening, keyframe callbacks) and report completion to the script, and the
// natives refuse what they must with their messages.
// The runner steps the director with a fixed delta of 1/60 s.
const D = __test.env('LV_TEST_SOURCE_DIR') + '/js/builder/fixtures/';
const director = cc.Director.getInstance();

// Writes a document into the scratch directory and gives its name.
let docCount = 0;
function doc(object) {
  const name = 'doc' + (++docCount) + '.json';
  __test.writeFile(name, typeof object === 'string' ? object : JSON.stringify(object));
  return name;
}

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(1);

  // --- registration
  assertEq(typeof cc._Reader, 'function');
  assertEq(typeof cc.BuilderAnimationManager, 'function');
  assertEq(Object.getPrototypeOf(cc._Reader.prototype), Object.prototype, '_Reader has no parent class');
  assertEq(Object.getPrototypeOf(cc.BuilderAnimationManager.prototype), Object.prototype);
  for (const [owner, name] of [[cc._Reader, 'create'], [cc._Reader, 'loadScene'], [cc._Reader.prototype, 'load'],
                               [cc.BuilderAnimationManager.prototype, 'setCompletedAnimationCallback']]) {
    const d = Object.getOwnPropertyDescriptor(owner, name);
    assertEq([d.writable, d.enumerable, d.configurable, d.value.length], [false, false, false, 2], name);
  }
  assertEq(cc._Reader.setResolutionScale.length, 1);
  assertEq(cc.BuilderAnimationManager.prototype.setBaseValue.length, 3);

  // --- constructors
  const plain = new cc._Reader();
  assert(plain instanceof cc._Reader, 'a reader without arguments');
  assert(new cc._Reader(plain) instanceof cc._Reader, 'a reader made from a reader');
  for (const args of [[5], [1, 2, 3, 4, 5], ['x', plain]])
    assertThrows(() => new cc._Reader(...args), 'js_cocos2dx_builder_CCBReader_constructor : wrong number of arguments');
  assertThrows(() => new cc._Reader({}), 'Invalid Native Object');
  assertThrows(() => new cc._Reader(new cc.Node()), 'Invalid Native Object', 'a node is neither reader nor library');
  let ctorArgs = null;
  const M = function () {};
  const m2 = new cc.BuilderAnimationManager(1, 2);
  assert(m2 instanceof cc.BuilderAnimationManager);
  cc.BuilderAnimationManager.prototype._ctor = function (...a) { ctorArgs = a; };
  new cc.BuilderAnimationManager('a', 'b');
  assertEq(ctorArgs, ['a', 'b'], '_ctor gets the constructor arguments');
  delete cc.BuilderAnimationManager.prototype._ctor;
  void M;

  // --- a fresh manager
  assertEq(m2.getRootNode(), null);
  assertEq(m2.getRunningSequenceName(), null, 'nothing runs: null, not ""');
  assertEq([m2.getSequenceId('x'), m2.getSequenceDuration('x'), m2.getAutoPlaySequenceId()], [-1, 0, -1]);
  assertEq(m2.init(), true);
  m2.setSequences([1, {}, m2]);
  assertEq(m2.getSequenceId('x'), -1, 'only sequence objects are taken');
  m2.setDocumentControllerName('Ctl');
  assertEq(m2.getDocumentControllerName(), 'Ctl');
  m2.setRootContainerSize({ width: 3, height: 4 });
  assertEq(m2.getRootContainerSize(), { width: 3, height: 4 });
  const lone = new cc.Node();
  assertEq(m2.getContainerSize(lone), { width: 3, height: 4 }, 'a node without parent: the root container');
  m2.addDocumentOutletName('a');
  m2.addDocumentOutletNode(lone);
  m2.addDocumentCallbackName('cb');
  m2.addDocumentCallbackNode(lone);
  m2.addDocumentCallbackControlEvents(4);
  assertEq([m2.getDocumentOutletNames(), m2.getDocumentCallbackNames(), m2.getDocumentCallbackControlEvents()],
           [['a'], ['cb'], [4]]);
  assert(m2.getDocumentOutletNodes()[0] === lone && m2.getDocumentCallbackNodes()[0] === lone);
  m2.setAutoPlaySequenceId(3);
  assertEq(m2.getAutoPlaySequenceId(), 3);
  m2.runAnimationsForSequenceNamed('none');
  m2.runAnimationsForSequenceIdTweenDuration(0, 1);
  assertEq(m2.getRunningSequenceName(), null, 'an unknown sequence does not run');
  assertEq(m2.debug(), undefined);

  // --- messages of the generated pattern
  const AM = 'js_cocos2dx_builder_CCBAnimationManager_';
  const table = [
    [() => cc._Reader.setResolutionScale(), 'js_cocos2dx_builder_CCBReader_setResolutionScale : wrong number of arguments'],
    [() => m2.actionForCallbackChannel(null), AM + 'actionForCallbackChannel : Error processing arguments'],
    [() => m2.actionForSoundChannel(5), AM + 'actionForSoundChannel : Error processing arguments'],
    [() => m2.actionForCallbackChannel({}), 'Invalid Native Object'],
    [() => m2.getSequenceId(), AM + 'getSequenceId : wrong number of arguments: 0, was expecting 1'],
    [() => m2.runAnimationsForSequenceIdTweenDuration(undefined, 0), AM + 'runAnimationsForSequenceIdTweenDuration : Error processing arguments'],
    [() => m2.setDelegate(new cc.Node()), AM + 'setDelegate : Error processing arguments'],
    [() => m2.setBaseValue(1, null, 'x'), AM + 'setBaseValue : Error processing arguments'],
    [() => cc.BuilderAnimationManager.prototype.getRootNode.call({}), AM + 'getRootNode : Invalid Native Object'],
    [() => cc._Reader.prototype.readUTF8.call(m2), 'js_cocos2dx_builder_CCBReader_readUTF8 : Invalid Native Object'],
    [() => plain.setCCBRootPath('a\0b'), 'js_cocos2dx_builder_CCBReader_setCCBRootPath : Error processing arguments'],
    [() => plain.readCallbackKeyframesForSeq(null), 'js_cocos2dx_builder_CCBReader_readCallbackKeyframesForSeq : Error processing arguments'],
  ];
  for (const [fn, message] of table) assertThrows(fn, message);

  // --- create, load and the document's tree
  const r1 = cc._Reader.create(), r2 = cc._Reader.create();
  assert(r1 instanceof cc._Reader && r2 instanceof cc._Reader && r1 !== r2, 'create gives a new reader each time');
  const owner = new cc.Node();
  const root = r1.load(D + 'menu.json', owner, { width: 300, height: 200 });
  assert(root instanceof cc.Node, 'load gives the root node');
  scene.addChild(root);
  assertEq([root.getChildrenCount(), root.getTag(), root.getContentSize()], [4, 7, { width: 200, height: 100 }]);
  const hero = root.getChildByName('hero'), title = root.getChildByName('title');
  const menu = root.getChildByName('menu'), box = root.getChildByName('box');
  assert(hero instanceof cc.Sprite && title instanceof cc.Label && menu instanceof cc.Menu && box instanceof cc.LayerColor,
         'each node is made by the loader of its type');
  assertEq([title.getString(), title.getPosition(), box.getColor()], ['Hello', { x: 10, y: 20 }, { r: 255, g: 0, b: 0 }]);
  const play = menu.getChildByName('play'), quit = menu.getChildByName('quit');
  assert(play instanceof cc.MenuItemFont && quit instanceof cc.MenuItemFont);

  const mgr = r1.getAnimationManager();
  assert(mgr instanceof cc.BuilderAnimationManager);
  assert(mgr.getRootNode() === root, 'the manager knows its root');
  assertEq(mgr.getRootContainerSize(), { width: 300, height: 200 }, 'the parent size given to load');
  assertEq(mgr.getContainerSize(hero), { width: 200, height: 100 }, "a child's container is its parent");
  assertEq(mgr.getDocumentControllerName(), 'MainController');
  assertEq([mgr.getDocumentOutletNames(), mgr.getDocumentCallbackNames(), mgr.getDocumentCallbackControlEvents()],
           [['hero'], ['onPlay:'], [0]]);
  assert(mgr.getDocumentOutletNodes()[0] === hero && mgr.getDocumentCallbackNodes()[0] === play);
  assertEq([r1.getOwnerOutletNames(), r1.getOwnerCallbackNames(), r1.getOwnerCallbackControlEvents()],
           [['title'], ['onQuit'], [32]]);
  assert(r1.getOwnerOutletNodes()[0] === title && r1.getOwnerCallbackNodes()[0] === quit);
  assertEq(mgr.getKeyframeCallbacks(), ['1:onHalfway', '2:onIntroDone']);
  assertEq([mgr.getSequenceId('intro'), mgr.getSequenceId('idle'), mgr.getSequenceDuration('intro')], [0, 1, 0.5]);
  assertEq([r1.readUTF8(), r1.readUTF8(), r1.readUTF8()], ['first', 'second', ''], 'the string table, then ""');
  assert(r1.getNodesWithAnimationManagers()[0] === root && r1.getAnimationManagersForNodes()[0] === mgr);
  r1.addOwnerOutletName('extra');
  r1.addOwnerOutletNode(box);
  r1.addOwnerCallbackControlEvents(2);
  assertEq([r1.getOwnerOutletNames(), r1.getOwnerCallbackControlEvents()], [['title', 'extra'], [32, 2]]);
  r1.setCCBRootPath('base/');
  assertEq(r1.getCCBRootPath(), 'base/');
  r1.setCCBRootPath('');

  // --- a sequence over frames, its completion and the chained sequence
  const seen = [];
  const target = { name: 'target' };
  mgr.setCompletedAnimationCallback(target, function () { seen.push([this, mgr.getLastCompletedSequenceName()]); });
  let halfway = 0;
  mgr.setCallFunc(cc.CallFunc.create(() => ++halfway), '1:onHalfway');
  mgr.runAnimationsForSequenceNamed('intro');
  assertEq(mgr.getRunningSequenceName(), 'intro');
  assertEq(hero.getOpacity(), 255, 'the first keyframe applies at once');
  await runFrames(16);
  assertClose(hero.getPosition().x, 50, 0.01, 'halfway through the move');
  assertClose(hero.getPosition().y, 25, 0.01);
  assertEq(hero.getOpacity(), 0, 'the opacity keyframes have ended');
  assertEq(halfway, 1, 'the keyframe callback ran at its time');
  assertEq(seen.length, 0);
  await runFrames(16);
  assertEq(seen.length, 1, 'the completion callback ran once');
  assert(seen[0][0] === target && seen[0][1] === 'intro', 'with the target as this, after the sequence was recorded');
  assertEq(mgr.getRunningSequenceName(), 'idle', 'the chained sequence runs');
  assertEq([hero.getPosition(), hero.getOpacity()], [{ x: 0, y: 0 }, 255], 'what idle leaves alone returns to the base values');
  await runFrames(17);
  assertClose(hero.getRotation(), 90, 0.01, 'idle turned the hero');
  assertEq([mgr.getRunningSequenceName(), mgr.getLastCompletedSequenceName(), seen.length], [null, 'idle', 2]);

  // A tween leads into the first keyframe; the sequence then lasts tween + duration.
  mgr.runAnimationsForSequenceNamedTweenDuration('idle', 0.5);
  assertEq(hero.getRotation(), 90, 'the tween starts from where the node stands');
  await runFrames(16);
  assertClose(hero.getRotation(), 45, 0.01, 'halfway through the tween to 0');
  await runFrames(30);
  assertEq(mgr.getRunningSequenceName(), null);
  assertEq(seen.length, 3);

  // --- the completion callback's forms
  const calls = [];
  mgr.setCompletedAnimationCallback(target);
  mgr.runAnimationsForSequenceIdTweenDuration(1, 0);
  await runFrames(17);
  mgr.setCompletedAnimationCallback(undefined, () => calls.push('undefined this'));
  mgr.runAnimationsForSequenceIdTweenDuration(1, 0);
  await runFrames(17);
  assertEq(calls, [], 'no callback, or an undefined target: nothing is called');
  mgr.setCompletedAnimationCallback(null, function () { 'use strict'; calls.push(this); });
  mgr.runAnimationsForSequenceIdTweenDuration(1, 0);
  await runFrames(17);
  assertEq(calls, [null], 'a null target is passed as this');
  mgr.setCompletedAnimationCallback({ tag: 'kept' }, function () { calls.push(this.tag); });
  __test.gc();
  mgr.runAnimationsForSequenceIdTweenDuration(1, 0);
  await runFrames(17);
  assertEq(calls, [null, 'kept'], 'the manager keeps a target nothing else holds');
  assertThrows(() => mgr.setCompletedAnimationCallback(),
               'js_cocos2dx_CCBAnimationManager_setCompletedAnimationCallback : wrong number of arguments');
  assertThrows(() => cc.BuilderAnimationManager.prototype.setCompletedAnimationCallback.call({}, 1),
               'js_cocos2dx_CCBAnimationManager_setCompletedAnimationCallback : Invalid Native Object');
  assertEq(mgr.setCompletedAnimationCallback(target, () => {}), undefined);

  // --- base values and animations handed from node to node
  mgr.setBaseValue([7, 8], title, 'position');
  mgr.setObject(box, title, 'spriteFrame');
  mgr.runAnimationsForSequenceIdTweenDuration(1, 0);
  assertEq(title.getPosition(), { x: 7, y: 8 }, 'a sequence puts back the base values it does not animate');
  mgr.moveAnimationsFromNode(hero, box);
  box.setPosition(1, 1);
  mgr.runAnimationsForSequenceNamed('intro');
  await runFrames(16);
  assertClose(box.getPosition().x, 50, 0.01, "the hero's keyframes now move the box");
  assertEq(hero.getPosition(), { x: 0, y: 0 }, 'and no longer the hero');
  await runFrames(20);
  assertEq(box.getPosition(), { x: 0, y: 0 }, 'the chained sequence puts the base value, moved with them, back');
  mgr.moveAnimationsFromNode(box, hero);

  // --- a root that goes while its manager lives on
  mgr.setRootNode(new cc.Node());
  await runFrames(2);
  assertEq(mgr.getRootNode(), null, 'the manager learns that its root was destroyed');
  mgr.runAnimationsForSequenceNamed('intro');
  assertEq(mgr.getRunningSequenceName(), null, 'without a root nothing runs');
  mgr.setRootNode(root);
  assert(mgr.getRootNode() === root);

  // A completion callback that drops the manager and its tree while it runs.
  const r4 = cc._Reader.create();
  const doomed = r4.load(D + 'menu.json');
  const doomedManager = r4.getAnimationManager();
  scene.addChild(doomed);
  let dropped = 0;
  doomedManager.setCompletedAnimationCallback(doomed, function () {
    ++dropped;
    this.removeFromParent();
    this.setUserObject(new cc.Node());  // the manager loses its owner
    __test.gc();
  });
  doomedManager.runAnimationsForSequenceNamed('intro');
  await runFrames(60);
  assertEq(dropped, 1, 'the callback ran once; the chained sequence ran on a tree nobody holds');

  // --- load and loadScene: owners, counts and arguments
  const r3 = cc._Reader.create();
  for (const o of [{}, 5, null])
    assert(r3.load(D + 'menu.json', o) instanceof cc.Node, 'an owner without a native loads with no owner');
  assertThrows(() => cc._Reader.loadScene.call(r3, D + 'menu.json', {}), 'Invalid Native Object');
  const sceneNode = cc._Reader.loadScene.call(r3, D + 'menu.json', new cc.Node());
  assert(sceneNode instanceof cc.Scene && sceneNode.getChildByName('root') instanceof cc.Node, 'loadScene: a scene holding the root');
  assertThrows(() => cc._Reader.loadScene('x'), 'Invalid Native Object', 'loadScene on the constructor itself');
  assertThrows(() => cc._Reader.prototype.load.call({}, 'x'), 'Invalid Native Object');
  for (const args of [[], [1, 2, 3, 4]]) {
    assertThrows(() => r3.load(...args), 'js_cocos2dx_CCBReader_readNodeGraphFromFile : wrong number of arguments');
    assertThrows(() => cc._Reader.loadScene.call(r3, ...args),
                 'js_cocos2dx_CCBReader_createSceneWithNodeGraphFromFile : wrong number of arguments');
  }
  assertThrows(() => r3.load(D + 'menu.json', null, 5), 'Error processing arguments');
  assertThrows(() => r3.load(D + 'menu.json\0.png'), 'Error processing arguments', 'a path cut at U+0000 is refused');
  assertEq(r3.load('no-such-document.json'), null);
  assertEq(cc._Reader.loadScene.call(r3, 'no-such-document.json'), null);

  // --- the resolution scale multiplies positions and sizes
  cc._Reader.setResolutionScale(2);
  const scaled = cc._Reader.create().load(D + 'menu.json');
  cc._Reader.setResolutionScale(1);
  assertEq([scaled.getContentSize(), scaled.getChildByName('title').getPosition()],
           [{ width: 400, height: 200 }, { x: 20, y: 40 }]);

  // --- auto-play, sub-documents and custom classes
  const part = doc({ sequences: [{ id: 3, name: 'spin', duration: 0.1 }], autoPlay: 3,
                     root: { type: 'Node', properties: { name: 'part' },
                             animations: { 3: { rotation: [{ time: 0, value: 0 }, { time: 0.1, value: 30 }] } } } });
  const outer = cc._Reader.create();
  const whole = outer.load(doc({ root: { type: 'Layer', class: 'NoSuchClass', children: [
    { type: 'CCBFile', properties: { file: part, position: [5, 6] } }] } }));
  assert(whole instanceof cc.Layer, 'an unknown custom class falls back on the type');
  const partNode = whole.getChildByName('part');
  assertEq(partNode.getPosition(), { x: 5, y: 6 }, 'the sub-document root takes the properties of its place');
  assertEq(outer.getNodesWithAnimationManagers().length, 2, 'the sub-document has a manager of its own');
  const partManager = outer.getAnimationManagersForNodes()[0];
  assertEq([partManager.getAutoPlaySequenceId(), partManager.getRunningSequenceName()], [3, 'spin'], 'auto-play started');
  scene.addChild(whole);
  await runFrames(8);
  assertClose(partNode.getRotation(), 30, 0.01);
  assertEq(partManager.getLastCompletedSequenceName(), 'spin');

  // --- refused documents (the log says why; load gives null)
  const node = { type: 'Node' };
  const seq = { id: 0, name: 's', duration: 1 };
  const bad = [
    '', '{', '[]', '{"root": 5}', '{"root": {}}', '{"root": {"type": "Nope"}}',
    { root: { type: 'Node', children: 5 } },
    { root: { type: 'Node', children: [5] } },
    { root: node, sequences: 5 },
    { root: node, sequences: [{ id: 0, name: 's' }] },
    { root: node, sequences: [seq, seq] },
    { root: node, sequences: [{ ...seq, duration: -1 }] },
    { root: node, sequences: [{ ...seq, chained: 9 }] },
    { root: node, sequences: [{ ...seq, callbacks: [[2, 'late', 1]] }] },
    { root: node, sequences: [{ ...seq, callbacks: [[0, 'x', 3]] }] },
    { root: node, sequences: [{ ...seq, sounds: [[0, 'x.wav', 1, 0]] }] },
    { root: node, sequences: [seq], autoPlay: 4 },
    { root: { type: 'Node', animations: { 7: { position: [{ time: 0, value: [0, 0] }] } } } },
    { root: { type: 'Node', animations: { 0: { position: [{ time: 0, value: 'x' }] } } }, sequences: [seq] },
    { root: { type: 'Node', animations: { 0: { wobble: [{ time: 0, value: 1 }] } } }, sequences: [seq] },
    { root: { type: 'Node', animations: { 0: { rotation: [{ time: 0.5, value: 1 }, { time: 0.2, value: 2 }] } } }, sequences: [seq] },
    { root: { type: 'Node', animations: { 0: { rotation: [{ time: 0, value: 1, easing: 'wobbly' }] } } }, sequences: [seq] },
    { root: { type: 'Node', callback: { name: 'x', target: 3 } } },
    { root: { type: 'Node', memberVar: { name: 'x' } } },
    { root: { type: 'CCBFile', properties: {} } },
    { root: { type: 'CCBFile', properties: { file: 'no-such.json' } } },
  ];
  const reader = cc._Reader.create();
  for (const d of bad) assertEq(reader.load(doc(d)), null, 'refused: ' + JSON.stringify(d));
  let deep = { type: 'Node' };
  for (let i = 0; i < 100; ++i) deep = { type: 'Node', children: [deep] };
  assertEq(reader.load(doc({ root: deep })), null, 'a tree nested too deeply is refused');
  const self = doc('');
  __test.writeFile(self, JSON.stringify({ root: { type: 'CCBFile', properties: { file: self } } }));
  assertEq(reader.load(self), null, 'a document that holds itself is refused');
  assert(reader.load(doc({ root: { type: 'Node', properties: { wobble: 1, tag: 'x' } } })) instanceof cc.Node,
         'unknown or unfitting properties are ignored');
})();
