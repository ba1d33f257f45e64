// The UI module's classes on `ccui`: all thirty in place with their parent
// chains, the generated pattern's messages (receiver first, then counts,
// conversions and object arguments), results of the dynamic class, the
// refused Helper constructor, and the method tables of the widget, layout,
// parameter, component, control and text classes.
const CLASSES = [
  // [name, parent prototype]
  ['Widget', cc.ProtectedNode], ['Layout', 'Widget'], ['RelativeBox', 'Layout'], ['CheckBox', 'Widget'],
  ['TextAtlas', 'Widget'], ['TextBMFont', 'Widget'], ['LoadingBar', 'Widget'], ['TextField', 'Widget'],
  ['RichText', 'Widget'], ['Scale9Sprite', cc.Node], ['VBox', 'Layout'], ['RichElement', null],
  ['RichElementCustomNode', 'RichElement'], ['Slider', 'Widget'], ['ScrollView', 'Layout'], ['ListView', 'ScrollView'],
  ['LayoutComponent', cc.Component], ['Button', 'Widget'], ['LayoutParameter', null],
  ['LinearLayoutParameter', 'LayoutParameter'], ['ImageView', 'Widget'], ['HBox', 'Layout'],
  ['RichElementText', 'RichElement'], ['PageView', 'Layout'], ['Helper', null], ['EditBox', 'Widget'],
  ['Text', 'Widget'], ['RichElementImage', 'RichElement'], ['RelativeLayoutParameter', 'LayoutParameter'],
  ['UICCTextField', cc.TextFieldTTF],
];
assertEq(CLASSES.length, 30);
for (const [name, parent] of CLASSES) {
  const C = ccui[name];
  assert(typeof C === 'function', 'ccui.' + name + ' exists');
  const expected = parent === null ? Object.prototype : typeof parent === 'string' ? ccui[parent].prototype : parent.prototype;
  assert(Object.getPrototypeOf(C.prototype) === expected, 'parent of ccui.' + name);
  assertEq(C.prototype.__nativeObj, true, '__nativeObj of ' + name);
}

// Method tables of the classes of this module's widget half: own instance
// methods (with "ctor" and the hand-written ones) and static functions.
const TABLES = [
  // [class, instance methods, has ctor, hand-written, statics]
  ['Widget', 69, true, ['addTouchEventListener'], ['enableDpadNavigation', 'create']],
  ['Layout', 33, true, [], ['create', 'createInstance']],
  ['HBox', 1, true, [], ['create']], ['VBox', 1, true, [], ['create']], ['RelativeBox', 1, true, [], ['create']],
  ['LayoutParameter', 4, false, ['setMargin', 'getMargin'], ['create']],
  ['LinearLayoutParameter', 2, false, [], ['create']], ['RelativeLayoutParameter', 6, false, [], ['create']],
  ['LayoutComponent', 49, true, [], ['create', 'bindLayoutComponent']],
  ['Button', 27, true, [], ['create', 'createInstance']],
  ['CheckBox', 11, true, ['addEventListener'], ['create', 'createInstance']],
  ['ImageView', 7, true, [], ['create', 'createInstance']],
  ['LoadingBar', 9, true, [], ['create', 'createInstance']],
  ['Slider', 17, true, ['addEventListener'], ['create', 'createInstance']],
  ['Text', 24, true, [], ['create', 'createInstance']],
  ['TextAtlas', 5, true, [], ['create', 'createInstance']],
  ['TextBMFont', 4, true, [], ['create', 'createInstance']],
  ['Helper', 0, false, [], ['getSubStringOfUTF8String', 'changeLayoutSystemActiveState', 'seekActionWidgetByActionTag',
                           'seekWidgetByName', 'seekWidgetByTag', 'restrictCapInsetRect', 'doLayout']],
];
for (const [name, count, hasCtor, hand, statics] of TABLES) {
  const C = ccui[name];
  const own = Object.getOwnPropertyNames(C.prototype).filter((m) => m !== 'constructor' && m !== '__nativeObj');
  assertEq(own.length, count + (hasCtor ? 1 : 0) + hand.length, 'instance table of ' + name);
  assertEq(own.indexOf('ctor') >= 0, hasCtor, 'ctor of ' + name);
  for (const h of hand) assert(own.indexOf(h) >= 0, name + '.' + h);
  const st = Object.getOwnPropertyNames(C).filter((m) => typeof C[m] === 'function');
  assertEq(st.sort(), statics.slice().sort(), 'statics of ' + name);
}
assert(typeof ccui.Slider.prototype.setCapInsetProgressBarRebderer === 'function', 'the slider keeps its spelling');
assert(typeof ccui.Slider.prototype.getCapInsetsProgressBarRebderer === 'function');
assert(ccui.ImageView.prototype.hasOwnProperty('_init') && !ccui.ImageView.prototype.hasOwnProperty('init'));
assert(ccui.Widget.prototype.hasOwnProperty('_init') && !ccui.Widget.prototype.hasOwnProperty('init'));
assertEq(ccui.Button.prototype.loadTextures.length, 2, 'a table entry counts the least arguments');
assertEq(ccui.CheckBox.prototype.init.length, 5);

// --- the generated pattern's messages
const b = new ccui.Button();
const MSG = [
  // [call, message]
  [() => b.getTitleText(1), 'js_cocos2dx_ui_Button_getTitleText : wrong number of arguments: 1, was expecting 0'],
  [() => ccui.Button.prototype.getTitleText.call({}, 1), 'js_cocos2dx_ui_Button_getTitleText : Invalid Native Object'],
  [() => ccui.Button.prototype.getTitleText.call(new ccui.Slider()), 'js_cocos2dx_ui_Button_getTitleText : Invalid Native Object'],
  [() => b.loadTextures('a', 'b', 'c', 0, 5), 'js_cocos2dx_ui_Button_loadTextures : wrong number of arguments: 5, was expecting 2'],
  [() => b.loadTextures('a'), 'js_cocos2dx_ui_Button_loadTextures : wrong number of arguments: 1, was expecting 2'],
  [() => b.init(), 'js_cocos2dx_ui_Button_init : wrong number of arguments: 0, was expecting 1'],
  [() => b.setCapInsets(null), 'js_cocos2dx_ui_Button_setCapInsets : Error processing arguments'],
  [() => ccui.Button.create('a', 'b', 'c', 'x'), 'js_cocos2dx_ui_Button_create : wrong number of arguments'],
  [() => ccui.Button.create(1, 2, 3, 4, 5), 'js_cocos2dx_ui_Button_create : wrong number of arguments'],
  [() => ccui.Button.createInstance(1), 'js_cocos2dx_ui_Button_createInstance : wrong number of arguments'],
  [() => ccui.Widget.create(1), 'js_cocos2dx_ui_Widget_create : wrong number of arguments'],
  [() => ccui.Widget.enableDpadNavigation(), 'js_cocos2dx_ui_Widget_enableDpadNavigation : wrong number of arguments'],
  [() => b.updateSizeAndPosition(5), 'js_cocos2dx_ui_Widget_updateSizeAndPosition : wrong number of arguments'],
  [() => b.setLayoutParameter(null), 'js_cocos2dx_ui_Widget_setLayoutParameter : Error processing arguments'],
  [() => b.setLayoutParameter({}), 'Invalid Native Object'],
  [() => b.setLayoutParameter(new ccui.Button()), 'js_cocos2dx_ui_Widget_setLayoutParameter : Error processing arguments'],
  [() => b.addClickEventListener(), 'js_cocos2dx_ui_Widget_addClickEventListener : wrong number of arguments: 0, was expecting 1'],
  [() => b.addClickEventListener(1, 2), 'js_cocos2dx_ui_Widget_addClickEventListener : wrong number of arguments: 2, was expecting 1'],
  [() => ccui.CheckBox.create('a', 'b', 'c', 'd'), 'js_cocos2dx_ui_CheckBox_create : wrong number of arguments'],
  [() => new ccui.CheckBox().init('a', 'b', 'c', 'd'), 'js_cocos2dx_ui_CheckBox_init : wrong number of arguments: 4, was expecting 5'],
  [() => ccui.Slider.create('bar'), 'js_cocos2dx_ui_Slider_create : wrong number of arguments'],
  [() => new ccui.Slider().loadSlidBallTextures(), 'js_cocos2dx_ui_Slider_loadSlidBallTextures : wrong number of arguments: 0, was expecting 1'],
  [() => new ccui.Slider().setPercent('many'), 'js_cocos2dx_ui_Slider_setPercent : Error processing arguments'],
  [() => ccui.LoadingBar.create('a', 1, 2, 3), 'js_cocos2dx_ui_LoadingBar_create : wrong number of arguments'],
  [() => new ccui.Layout().setBackGroundImage(), 'js_cocos2dx_ui_Layout_setBackGroundImage : wrong number of arguments: 0, was expecting 1'],
  [() => new ccui.Layout().setBackGroundColor({ r: 1, g: 2, b: 3 }, 5), 'js_cocos2dx_ui_Layout_setBackGroundColor : wrong number of arguments'],
  [() => new ccui.Layout().setBackGroundColorOpacity(NaN), 'js_cocos2dx_ui_Layout_setBackGroundColorOpacity : Error processing arguments'],
  [() => ccui.HBox.create(5), 'js_cocos2dx_ui_HBox_create : wrong number of arguments'],
  [() => ccui.VBox.create({ width: 1, height: 1 }, 2), 'js_cocos2dx_ui_VBox_create : wrong number of arguments'],
  [() => ccui.LayoutParameter.create().copyProperties(null), 'js_cocos2dx_ui_LayoutParameter_copyProperties : Error processing arguments'],
  [() => ccui.LayoutParameter.create().copyProperties({}), 'Invalid Native Object'],
  [() => ccui.LayoutParameter.create().copyProperties(1, 2), 'js_cocos2dx_ui_LayoutParameter_copyProperties : wrong number of arguments: 2, was expecting 1'],
  [() => ccui.LinearLayoutParameter.create(1), 'js_cocos2dx_ui_LinearLayoutParameter_create : wrong number of arguments'],
  [() => ccui.LinearLayoutParameter.create().setGravity('up'), 'js_cocos2dx_ui_LinearLayoutParameter_setGravity : Error processing arguments'],
  [() => ccui.LayoutComponent.bindLayoutComponent(), 'js_cocos2dx_ui_LayoutComponent_bindLayoutComponent : wrong number of arguments'],
  [() => ccui.LayoutComponent.bindLayoutComponent(5), 'js_cocos2dx_ui_LayoutComponent_bindLayoutComponent : Error processing arguments'],
  [() => ccui.LayoutComponent.bindLayoutComponent({}), 'Invalid Native Object'],
  [() => ccui.Text.create('a', 'b'), 'js_cocos2dx_ui_Text_create : wrong number of arguments'],
  [() => ccui.Text.create('a', 'b', NaN), 'js_cocos2dx_ui_Text_create : wrong number of arguments'],
  [() => new ccui.Text().enableShadow(1, 2, 3, 4), 'js_cocos2dx_ui_Text_enableShadow : wrong number of arguments: 4, was expecting 0'],
  [() => new ccui.Text().enableShadow({ r: 0, g: 0, b: 0, a: 255 }, 7), 'js_cocos2dx_ui_Text_enableShadow : Error processing arguments'],
  [() => new ccui.Text().enableOutline(), 'js_cocos2dx_ui_Text_enableOutline : wrong number of arguments: 0, was expecting 1'],
  [() => ccui.TextAtlas.create('1', 'a.png', 1, 2), 'js_cocos2dx_ui_TextAtlas_create : wrong number of arguments'],
  [() => ccui.Helper.seekWidgetByName(null, 'x'), 'js_cocos2dx_ui_Helper_seekWidgetByName : Error processing arguments'],
  [() => ccui.Helper.seekWidgetByTag(b), 'js_cocos2dx_ui_Helper_seekWidgetByTag : wrong number of arguments'],
  [() => ccui.Helper.doLayout(3), 'js_cocos2dx_ui_Helper_doLayout : Error processing arguments'],
  [() => ccui.Helper.doLayout({}), 'Invalid Native Object'],
  [() => ccui.Helper.getSubStringOfUTF8String('abc', NaN, 1), 'js_cocos2dx_ui_Helper_getSubStringOfUTF8String : Error processing arguments'],
];
for (const [call, message] of MSG) assertThrows(call, message);
__test.takeLog();
assertThrows(() => b.getTitleText(1), /wrong number/);
assertEq(__test.takeLog().filter((l) => l.indexOf('jsb: ERROR') >= 0).length, 0, 'a wrong count is not logged');
assertThrows(() => ccui.Button.prototype.getTitleText.call({}), /Invalid Native Object/);
assertEq(__test.takeLog().filter((l) => l.indexOf('jsb: ERROR') >= 0).length, 1, 'a missing native is logged');

// Constructing the static-only helper is refused; its functions work.
assertThrows(() => new ccui.Helper(), /not available/);

// --- results of the dynamic class, the same script object every time
assert(ccui.Button.createInstance() instanceof ccui.Button, 'createInstance gives the dynamic class');
assert(ccui.Layout.createInstance() instanceof ccui.Layout);
assert(ccui.TextBMFont.createInstance() instanceof ccui.TextBMFont);
const lin = ccui.LinearLayoutParameter.create();
assert(lin.createCloneInstance() instanceof ccui.LinearLayoutParameter, 'the linear kind clones its own kind');
lin.setGravity(99); lin.setMargin(1, 2, 3, 4);
const linClone = lin.clone();
assert(linClone instanceof ccui.LinearLayoutParameter && linClone !== lin);
assertEq([linClone.getGravity(), linClone.getMargin()], [99, { left: 1, top: 2, right: 3, bottom: 4 }], 'the clone copies');
const w = ccui.Layout.create();
w.setLayoutParameter(lin);
assert(w.getLayoutParameter() === lin, 'a parameter comes back as its own object');
const btn = ccui.Button.create('', '', '');
btn.setTag(7); btn.setName('ok');
w.addChild(btn);
const copy = w.clone();
assert(copy instanceof ccui.Layout && copy !== w, 'a clone keeps the class');
assert(copy.getChildByName('ok') instanceof ccui.Button, 'and clones its widget children, of their class');
assert(ccui.Helper.seekWidgetByTag(copy, 7) === copy.getChildByName('ok'), 'the same script object again');
assert(btn.getTitleRenderer() instanceof cc.Label, 'the title is a label');
assert(btn.getTitleRenderer() === btn.getTitleRenderer());
assert(ccui.Widget.create().getVirtualRenderer() instanceof ccui.Widget);

// --- values through the rows: byte opacities, integer percents, defaults
const l = new ccui.Layout();
l.setBackGroundColorOpacity(300);
assertEq(l.getBackGroundColorOpacity(), 44, 'an opacity keeps its low byte');
l.setLayoutType(99);
assertEq(l.getLayoutType(), 99, 'an enumeration value passes unchecked');
l.setBackGroundColor({ r: 1, g: 2, b: 3 }, { r: 4, g: 5, b: 6 });
assertEq([l.getBackGroundStartColor(), l.getBackGroundEndColor()], [{ r: 1, g: 2, b: 3 }, { r: 4, g: 5, b: 6 }]);
const c1 = l.getBackGroundColor(); c1.r = 200;
assertEq(l.getBackGroundColor().r, 255, 'a colour result is a fresh object');
assertEq(ccui.LoadingBar.create('bar.png', 1).getPercent(), 1, 'texture and percentage form first');
assertEq(ccui.LoadingBar.create('bar.png', 1, 50).getPercent(), 50, 'texture, kind and percentage');
assertEq(ccui.LoadingBar.create('bar.png').getPercent(), 0);
const s = ccui.Slider.create('bar.png', 'ball.png');
s.setPercent(50.9);
assertEq(s.getPercent(), 50, 'a slider percent is an integer');
const r = ccui.RelativeLayoutParameter.create();
r.setRelativeName(12);
assertEq(r.getRelativeName(), '12', 'names go through the string conversion');
const comp = ccui.LayoutComponent.bindLayoutComponent(new cc.Node());
assert(comp instanceof ccui.LayoutComponent);
const node = new cc.Node();
assert(ccui.LayoutComponent.bindLayoutComponent(node) === ccui.LayoutComponent.bindLayoutComponent(node), 'bound once');
comp.setPercentWidth('0.5'); assertEq(comp.getPercentWidth(), 0.5);
comp.setStretchWidthEnabled('yes'); assertEq(comp.isStretchWidthEnabled(), true);
comp.setStretchWidthEnabled(''); assertEq(comp.isStretchWidthEnabled(), false);
comp.setHorizontalEdge(42); assertEq(comp.getHorizontalEdge(), 42);
const text = ccui.Text.create('héllo', 'Arial', 12);
assertEq([text.getString(), text.getStringLength(), text.getFontSize()], ['héllo', 5, 12]);
text.enableShadow(); text.enableOutline({ r: 1, g: 2, b: 3, a: 4 }); text.enableGlow({ r: 1, g: 2, b: 3, a: 4 });
text.setTextColor({ r: 1, g: 2, b: 3, a: 4 });
assertEq(text.getTextColor(), { r: 1, g: 2, b: 3, a: 4 });
const atlas = ccui.TextAtlas.create('123', 'digits.png', 10, 20, '0');
assertEq([atlas.getString(), atlas.getStringLength(), atlas.getContentSize()], ['123', 3, { width: 30, height: 20 }]);

// A constructor's arguments reach "_ctor"; the constructed object is the result.
class MyButton extends ccui.Button {}
let ctorArgs = null;
ccui.Button.prototype._ctor = function (a, bb) { ctorArgs = [a, bb]; return 5; };
const mine = new ccui.Button('x', 'y');
assertEq(ctorArgs, ['x', 'y']);
assert(mine instanceof ccui.Button);
delete ccui.Button.prototype._ctor;
assert(typeof MyButton === 'function');
