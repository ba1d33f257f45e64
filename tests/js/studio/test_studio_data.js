// The studio data records' accessor properties, animation infos, the action
// manager's JSON initialiser, components and collider vertices.
const bd = new ccs.BaseData();
assertEq(bd.x, 0);
bd.x = 3; assertEq(bd.x, 3);
bd.x = 2.5; assertEq(bd.x, 2.5);
bd.y = 7; bd.zOrder = 4; assertEq(bd.zOrder, 4); assertEq(bd.y, 7);
bd.isUseColorInfo = true; assertEq(bd.isUseColorInfo, true);
assertThrows(() => ccs.BaseData.prototype.x, 'js_get_BaseData_x : Invalid native object.');
assertThrows(() => { ccs.BaseData.prototype.x = 1; }, 'js_set_BaseData_x : Invalid native object.');
for (const p of ['name', 'duration', 'scale', 'durationTo', 'durationTween', 'loop', 'tweenEasing'])
  assert(ccs.MovementData.prototype.hasOwnProperty(p), 'MovementData.' + p);
for (const p of ['name', 'movementNames', 'movementDataDic'])
  assert(ccs.AnimationData.prototype.hasOwnProperty(p), 'AnimationData.' + p);

const ad = ccs.AnimationData.create();
ad.name = 12; assertEq(ad.name, '12', 'a number is stored as its text');
ad.movementNames = ['a', 'b']; assertEq(ad.movementNames, ['a', 'b']);
assertThrows(() => { ad.movementNames = ['a', 3]; }, 'not supported type in array');
assertThrows(() => { ad.movementNames = 5; }, 'js_set_AnimationData_movementNames : Error processing arguments.');
assertEq(ad.movementNames, ['a', 'b'], 'a failed assignment leaves the list');
const m1 = ccs.MovementData.create(); m1.name = 'run';
const m2 = ccs.MovementData.create(); m2.name = 'idle';
ad.movementDataDic = { run: m1, idle: m2 };
const dic = ad.movementDataDic;
assertEq(Object.keys(dic).sort(), ['idle', 'run']);
assert(dic.run === m1 && dic.idle === m2);
ad.movementDataDic = null;
assertEq(Object.keys(ad.movementDataDic).length, 2, 'null changes nothing');
// Each refused assignment leaves the movements; only an object without a
// native is an invalid object, any other property value a wrong argument.
const badDic = 'js_set_AnimationData_movementDataDic : Error processing arguments.';
const refusedDics = [
  [5, 'js_set_AnimationData_movementDataDic: the js value is not an object.'],
  [{ x: {} }, 'js_set_AnimationData_movementDataDic : Invalid Native Object.'],
  [{ run: m1, x: {} }, 'js_set_AnimationData_movementDataDic : Invalid Native Object.'],
  [{ bad: 5 }, badDic],
  [{ bad: 'x' }, badDic],
  [{ bad: null }, badDic],
  [{ bad: undefined }, badDic],
  [{ run: m1, bad: true }, badDic],
  [{ bad: new cc.Node() }, badDic],
];
for (const [value, message] of refusedDics) {
  assertEq(assertThrows(() => { ad.movementDataDic = value; }).message, message, JSON.stringify(Object.keys(value)));
  assertEq(Object.keys(ad.movementDataDic).sort(), ['idle', 'run'], 'a refused assignment leaves the movements');
}
assert(ad.getMovement('run') === m1);

// Animation infos: signed indices both ways.
const tl = ccs.ActionTimeline.create();
tl.addAnimationInfo({ name: 'run', startIndex: 0, endIndex: 10 });
tl.addAnimationInfo({ name: 'tail', startIndex: 2.9, endIndex: -1 });
assertEq(tl.getAnimationInfo('run'), { name: 'run', startIndex: 0, endIndex: 10 });
assertEq(tl.getAnimationInfo('tail'), { name: 'tail', startIndex: 2, endIndex: -1 });
tl.addAnimationInfo({ name: 'str', startIndex: '3', endIndex: 4 });
assertEq(tl.getAnimationInfo('str').startIndex, 3);
assertThrows(() => tl.addAnimationInfo({ name: 'x', startIndex: 1 }), 'js_cocos2dx_studio_ActionTimeline_addAnimationInfo : Error processing arguments');
assertEq(tl.IsAnimationInfoExists('x'), false);
tl.removeAnimationInfo('str');
assertEq(tl.IsAnimationInfoExists('str'), false);

// The action manager reads a JSON description; text that is not JSON is
// refused before the engine sees it.
const am = ccs.ActionManager.getInstance();
const root = new cc.Node();
am.initWithDictionaryEx('ui.json', JSON.stringify({ actionlist: [{ name: 'fade', loop: true, unittime: 0.5, totaltime: 2 }] }), root);
const fade = am.getActionByName('ui.json', 'fade');
assert(fade instanceof ccs.ActionObject);
assert(am.getActionByName('ui.json', 'fade') === fade, 'the same script object');
assertEq(fade.getName(), 'fade');
assertEq(fade.getLoop(), true);
assertEq(fade.getUnitTime(), 0.5);
assert(am.playActionByName('ui.json', 'fade') === fade);
assertEq(fade.isPlaying(), true);
fade.simulationActionUpdate(2.5);
assertClose(fade.getCurrentTime(), 0.5, 1e-6);
assert(am.stopActionByName('ui.json', 'fade') === fade && !fade.isPlaying());
assertEq(am.getActionByName('ui.json', 'none'), null);
assertThrows(() => am.initWithDictionaryEx('ui.json', '{not json', root), 'js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx : Error processing arguments');
assertThrows(() => am.initWithDictionaryEx('ui.json', '{}', null), 'js_cocos2dx_studio_ActionManagerEx_initWithDictionaryEx : Error processing arguments');
assertThrows(() => am.initWithDictionaryEx('ui.json', '{}', {}), /Invalid Native Object/);
am.initWithDictionaryEx('other.json', '[1, 2]', root);
assertEq(am.getActionByName('other.json', 'fade'), null, 'a description without actions adds none');
am.releaseActions();
assertEq(am.getActionByName('ui.json', 'fade'), null);
const ao = new ccs.ActionObject();
ao.setLoop('yes'); assertEq(ao.getLoop(), true);
ao.setLoop(0); assertEq(ao.getLoop(), false);

// Components.
const attr = ccs.ComAttribute.create();
attr.setInt('hp', 30); attr.setFloat('speed', 1.5); attr.setBool('alive', true); attr.setString('who', 'hero');
assertEq(attr.getInt('hp'), 30); assertEq(attr.getFloat('speed'), 1.5);
assertEq(attr.getBool('alive'), true); assertEq(attr.getString('who'), 'hero');
assertEq(attr.getInt('missing'), 0); assertEq(attr.getString('missing'), '');
assertEq(attr.parse('no/such/file.json'), false);
const render = ccs.ComRender.create();
const shown = new cc.Sprite();
render.setNode(shown); assert(render.getNode() === shown);
const audio = ccs.ComAudio.create();
audio.setFile('a.ogg'); assertEq(audio.getFile(), 'a.ogg');
audio.setLoop(true); assertEq(audio.isLoop(), true);
const owner = new cc.Node();
owner.addComponent(attr);
assert(owner.getComponent('CCComAttribute') === attr);

// Displays of a bone: switching by index and by name.
const bone = ccs.Bone.create('b');
const s1 = new cc.Sprite(); s1.setName('one');
const s2 = new cc.Sprite(); s2.setName('two');
bone.addDisplay(s1, 0); bone.addDisplay(s2, 1);
assertEq(bone.getDisplayRenderNode(), null);
bone.changeDisplayWithIndex(1, false);
assert(bone.getDisplayRenderNode() === s2 && s2.getParent() === bone);
bone.changeDisplayWithName('one', false);
assert(bone.getDisplayRenderNode() === s1 && s2.getParent() === null);
assertEq(bone.getDisplayManager().getDecorativeDisplayList().length, 2);
assertEq(bone.getDisplayManager().getCurrentDisplayIndex(), 0);
assertThrows(() => bone.addDisplay(5, 0), 'js_cocos2dx_studio_Bone_addDisplay : wrong number of arguments');
