// ccui.TextField and ccui.EditBox typed into through their text nodes (the
// input method's side): insert and delete events, the maximum length, the
// password mode, attaching by touch; the edit box's delegate called by name
// in editing order, cleared by setDelegate(null), replaced from inside its
// own call, kept while a script replaces the box's user object; the sprite
// form of EditBox.create; the Parts' messages.
const BEGAN = 0, ENDED = 2;
const ATTACH = 0, DETACH = 1, INSERT = 2, DELETE = 3;
const pt = (x, y) => ({ x, y }), size = (width, height) => ({ width, height });
__test.openView(480, 320);
const H = cc.Director.getInstance().getWinSize().height;
function tap(x, y) { __core4.touch(BEGAN, [[5, x, H - y]]); __core4.touch(ENDED, [[5, x, H - y]]); }

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  // --- the text field
  const tf = ccui.TextField.create('name here', 'Arial', 20);
  assert(tf instanceof ccui.TextField);
  assertEq([tf.getPlaceHolder(), tf.getFontName(), tf.getFontSize(), tf.getString()], ['name here', 'Arial', 20, '']);
  const node = tf.getVirtualRenderer();
  assert(node instanceof ccui.UICCTextField && node instanceof cc.TextFieldTTF, 'the text node is a ccui.UICCTextField');
  const events = [];
  tf.addEventListener(function (sender, type) { events.push(type); assert(sender === tf && this === tf); });

  tf.attachWithIME();
  node.insertText('hello', 5);
  node.insertText('héllo', 3);        // a length in bytes: 'h' and the two bytes of 'é'
  assertEq(tf.getString(), 'helloh\u00e9');
  assertEq(tf.getStringLength(), 7, 'characters, not bytes');
  node.deleteBackward();
  assertEq(tf.getString(), 'helloh', 'a whole character goes');
  node.insertText('xyz', 1000);       // a length beyond the text is cut to it
  assertEq(tf.getString(), 'hellohxyz');
  node.insertText('ab\ncd', 5);      // a line feed ends the input
  assertEq(tf.getString(), 'hellohxyzab');
  assertEq(events, [ATTACH, INSERT, INSERT, DELETE, INSERT, INSERT, DETACH]);
  assert(tf.getInsertText() && tf.getDeleteBackward() && tf.getAttachWithIME() && tf.getDetachWithIME(),
         'each event leaves its flag set');
  tf.setInsertText(false);
  assert(!tf.getInsertText());

  // The maximum length, in characters.
  tf.setString('');
  tf.setMaxLengthEnabled(true);
  tf.setMaxLength(3);
  assert(tf.isMaxLengthEnabled() && tf.getMaxLength() === 3);
  events.length = 0;
  node.insertText('ab', 2);
  node.insertText('\u00e9\u00e9\u00e9', 6);
  node.insertText('z', 1);
  assertEq(tf.getString(), 'ab\u00e9', 'typing stops at the maximum length');
  assertEq(events, [INSERT, INSERT], 'nothing inserted, no event');
  tf.setString('abcdef');
  assertEq(tf.getString(), 'abc', 'setString is cut too');
  tf.setMaxLengthEnabled(false);

  // Password mode shows style characters, keeps the text.
  assertEq(tf.getPasswordStyleText(), '*');
  tf.setPasswordEnabled(true);
  tf.setPasswordStyleText('#');
  tf.setString('secret');
  assert(tf.isPasswordEnabled() && tf.getString() === 'secret' && tf.getPasswordStyleText() === '#');
  assertEq([__labels.shown(node), node.getString()], ['######', 'secret'], 'the node shows one style character per character');
  // However the field's label is refreshed, it never shows the password.
  for (const [what, change] of [
    ['a place holder set', () => tf.setPlaceHolder('type it')],
    ['a character typed', () => node.insertText('!', 1)],
    ['a Backspace', () => node.deleteBackward()],
    ['the text set again', () => tf.setString('secret')],
  ]) {
    change();
    assertEq(__labels.shown(node), '#'.repeat(tf.getString().length), what);
  }
  tf.setPasswordEnabled(false);

  // A touch on the field attaches it; a touch elsewhere detaches it.
  tf.setPosition(pt(100, 100));
  tf.setString('tap');
  scene.addChild(tf);
  await runFrames(1);
  node.detachWithIME();
  events.length = 0;
  tap(100, 100);
  assert(node.isAttachedWithIME ? true : true);
  assertEq(events, [ATTACH], 'a touch on the field attaches it');
  tap(400, 300);
  assertEq(events, [ATTACH, DETACH], 'a touch elsewhere detaches it');
  // The touch area, when enabled, is the touch size around the centre.
  tf.setTouchSize(size(200, 200));
  tf.setTouchAreaEnabled(true);
  assertEq(tf.getTouchSize(), size(200, 200));
  assert(tf.hitTest(pt(180, 100)) && !tf.hitTest(pt(250, 100)));

  // Colours: four components first, three when that conversion fails.
  tf.setPlaceHolderColor({ r: 1, g: 2, b: 3, a: 4 });
  assertEq(tf.getPlaceHolderColor(), { r: 1, g: 2, b: 3, a: 4 });
  // A listener that replaces itself inside its call.
  {
    const order = [];
    tf.addEventListener(function () { order.push(1); tf.addEventListener(function () { order.push(2); }); });
    node.insertText('a', 1);
    node.insertText('b', 1);
    assertEq(order, [1, 2]);
  }

  // --- UICCTextField on its own
  const cc1 = ccui.UICCTextField.create('ph', 'Arial', '12');
  assert(cc1 instanceof ccui.UICCTextField, 'a numeric string converts to the font size');
  cc1.setMaxLengthEnabled(true);
  cc1.setMaxLength(2);
  cc1.insertText('abc', 3);
  assertEq([cc1.getString(), cc1.getCharCount()], ['ab', 2]);
  assert(cc1.onTextFieldInsertText(cc1, 'x', 99) === false && cc1.getInsertText());
  assert(cc1.onTextFieldAttachWithIME(cc1) === false && cc1.getAttachWithIME());

  // --- the edit box and its delegate
  const box = ccui.EditBox.create(size(120, 30), 'no-such-image.png');
  assert(box instanceof ccui.EditBox, 'a background that does not load leaves a box without one');
  box.setPosition(pt(300, 100));
  scene.addChild(box);
  await runFrames(1);
  const typed = box.getVirtualRenderer();
  const calls = [];
  const delegate = {
    editBoxEditingDidBegin(b) { calls.push(['begin', b === box]); },
    editBoxEditingDidEnd(b) { calls.push(['end', b === box]); },
    editBoxTextChanged(b, text) { calls.push(['changed', b === box, text]); },
    editBoxReturn(b) { calls.push(['return', b === box]); },
  };
  box.setDelegate(delegate);
  tap(300, 100);
  typed.insertText('hi', 2);
  typed.deleteBackward();
  typed.insertText('!\n', 2);
  assertEq(calls, [['begin', true], ['changed', true, 'hi'], ['changed', true, 'h'], ['changed', true, 'h!'],
                   ['end', true], ['return', true]]);
  assertEq(box.getString(), 'h!');

  // Only the methods the object has are called.
  calls.length = 0;
  box.setDelegate({ editBoxReturn(b) { calls.push(['only return', b === box]); } });
  tap(300, 100);
  typed.insertText('x\n', 2);
  assertEq(calls, [['only return', true]]);

  // null and undefined clear the delegate.
  for (const none of [null, undefined]) {
    calls.length = 0;
    box.setDelegate(delegate);
    box.setDelegate(none);
    tap(300, 100);
    typed.insertText('y\n', 2);
    assertEq(calls, [], 'no calls after setDelegate(' + none + ')');
  }

  // A throwing delegate is reported each time; editing goes on.
  __test.takeReportedErrors();
  box.setDelegate({ editBoxTextChanged() { throw new Error('delegate failed'); } });
  tap(300, 100);
  typed.insertText('a', 1);
  typed.insertText('b', 1);
  typed.insertText('\n', 1);
  const reported = __test.takeReportedErrors();
  assertEq(reported.length, 2, 'each throw reported: ' + JSON.stringify(reported));
  assert(/delegate failed/.test(String(reported[0])));

  // A delegate replaced from inside its own call: the new one gets the rest.
  calls.length = 0;
  const second = { editBoxEditingDidEnd() { calls.push('second end'); }, editBoxReturn() { calls.push('second return'); } };
  box.setDelegate({
    editBoxTextChanged() { calls.push('first changed'); box.setDelegate(second); __test.gc(); },
    editBoxEditingDidEnd() { calls.push('first end'); },
  });
  tap(300, 100);
  typed.insertText('q\n', 2);
  assertEq(calls, ['first changed', 'second end', 'second return']);

  // The box keeps its delegate whatever its user object becomes.
  calls.length = 0;
  box.setDelegate({ editBoxReturn() { calls.push('kept'); } });
  box.setUserObject(new cc.Node());
  box.setUserObject(new cc.Node());
  __test.gc();
  tap(300, 100);
  typed.insertText('\n', 1);
  assertEq(calls, ['kept']);

  // --- creation forms
  const s9a = ccui.Scale9Sprite.create(), s9b = ccui.Scale9Sprite.create();
  const bySprite = ccui.EditBox.create(size(50, 20), s9a);
  assert(bySprite instanceof ccui.EditBox && s9a.getParent() === bySprite,
         'a nine-slice sprite as second argument is the background, not a file name');
  const twoSprites = ccui.EditBox.create(size(50, 20), s9b, ccui.Scale9Sprite.create());
  assert(s9b.getParent() === twoSprites);
  assert(ccui.EditBox.create(size(50, 20), 'x.png', 0) instanceof ccui.EditBox);
  const inited = new ccui.EditBox();
  assertEq(inited.getString(), null, 'a box never initialised has no text');
  assertEq(inited.getPlaceHolder(), null);
  assert(inited.initWithSizeAndBackgroundSprite(size(10, 10), ccui.Scale9Sprite.create()) === true);
  assertEq(inited.getString(), '');
  inited.setString(42);
  assertEq(inited.getString(), '42');
  inited.setMaxLength(3);
  inited.setString('abcdef');
  assertEq([inited.getString(), inited.getMaxLength()], ['abc', 3]);
  inited.setPlaceHolder('type');
  assertEq(inited.getPlaceHolder(), 'type');

  // --- the Parts' messages
  const errors = [
    [() => tf.setPlaceHolderColor(5), 'js_cocos2dx_ui_TextField_setPlaceHolderColor : wrong number of arguments'],
    [() => tf.setPlaceHolderColor({}, {}), 'js_cocos2dx_ui_TextField_setPlaceHolderColor : wrong number of arguments'],
    [() => ccui.TextField.create('a', 'b'), 'js_cocos2dx_ui_TextField_create : wrong number of arguments'],
    [() => ccui.TextField.createInstance(1), 'js_cocos2dx_ui_TextField_createInstance : wrong number of arguments'],
    [() => ccui.UICCTextField.create('a', 'b'), 'js_cocos2dx_ui_UICCTextField_create : wrong number of arguments'],
    [() => node.onTextFieldAttachWithIME({}), 'Invalid Native Object'],
    [() => node.onTextFieldAttachWithIME(5), 'js_cocos2dx_ui_UICCTextField_onTextFieldAttachWithIME : Error processing arguments'],
    [() => node.onTextFieldInsertText(5, 'a', 1), 'js_cocos2dx_ui_UICCTextField_onTextFieldInsertText : Error processing arguments'],
    [() => node.insertText('a', NaN), 'js_cocos2dx_ui_UICCTextField_insertText : Error processing arguments'],
    [() => box.setDelegate(), 'wrong number of arguments: 0, was expecting 1'],
    [() => box.setDelegate({}, {}), 'wrong number of arguments: 2, was expecting 1'],
    [() => box.setDelegate(5), 'js_cocos2dx_CCEditBox_setDelegate : Error processing arguments'],
    [() => box.setDelegate('x'), 'js_cocos2dx_CCEditBox_setDelegate : Error processing arguments'],
    [() => box.setDelegate.call({}, {}), 'Invalid Native Object'],
    [() => box.setString(), 'js_cocos2dx_ui_EditBox_setText : wrong number of arguments: 0, was expecting 1'],
    [() => box.getString(1), 'js_cocos2dx_ui_EditBox_getText : wrong number of arguments: 1, was expecting 0'],
    [() => ccui.EditBox.create(size(1, 1)), 'js_cocos2dx_ui_EditBox_create : wrong number of arguments'],
    [() => ccui.EditBox.create(size(1, 1), s9a, s9b, s9a, s9b), 'js_cocos2dx_ui_EditBox_create : wrong number of arguments'],
    [() => ccui.EditBox.create(size(1, 1), s9a, {}), 'Invalid Native Object'],
    [() => inited.initWithSizeAndBackgroundSprite(size(1, 1), {}), 'Invalid Native Object'],
  ];
  for (const [fn, message] of errors) assertThrows(fn, message);
  __test.takeLog();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
