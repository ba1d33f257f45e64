// Typing as the window hands it to the input method's dispatcher
// (__test.type): text goes to the one attached field, UTF-8 whole; a click
// or attachWithIME on another field detaches the first (its event first);
// Backspace, Enter (ends the input), Escape (detaches); and listeners that
// free, detach or attach fields while the keyboard is handing them text.
const BEGAN = 0, ENDED = 2;
const ATTACH = 0, DETACH = 1, INSERT = 2, DELETE = 3;
const size = (width, height) => ({ width, height });
__test.openView(480, 320);
const H = cc.Director.getInstance().getWinSize().height;
function tap(x, y) { __core4.touch(BEGAN, [[5, x, H - y]]); __core4.touch(ENDED, [[5, x, H - y]]); }

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  const field = ccui.TextField.create('name', 'Arial', 20);
  field.setTouchAreaEnabled(true);
  field.setTouchSize(size(200, 40));
  field.setPosition(240, 280);
  const box = ccui.EditBox.create(size(200, 40), 'none.png');
  box.setPosition(240, 160);
  const ttf = cc.TextFieldTTF.create('ttf', 'Arial', 20);
  ttf.setPosition(240, 40);
  scene.addChild(field);
  scene.addChild(box);
  scene.addChild(ttf);
  const events = [];
  field.addEventListener((s, type) => events.push('field' + ['+', '-', 'i', 'd'][type]));
  box.setDelegate({
    editBoxEditingDidBegin() { events.push('box+'); },
    editBoxEditingDidEnd() { events.push('box-'); },
    editBoxTextChanged(b, text) { events.push('box:' + text); },
    editBoxReturn() { events.push('return'); },
  });

  assertEq(__test.type('lost'), false, 'nothing attached: typing goes nowhere');
  tap(240, 280);
  assertEq(__test.type('Zoé ü 日本'), true);
  __test.type('\b');
  assertEq(field.getString(), 'Zoé ü 日', 'typed, then Backspace');
  assertEq(events.splice(0), ['field+'].concat(Array(8).fill('fieldi'), ['fieldd']));

  // the edit box takes the keyboard; Enter ends its editing
  tap(240, 160);
  __test.type('ab\b');
  assertEq([field.getString(), box.getString()], ['Zoé ü 日', 'a']);
  assertEq(__test.type('\n'), false, 'Enter ends the input');
  assertEq(events.splice(0), ['field-', 'box+', 'box:a', 'box:ab', 'box:a', 'box-', 'return']);
  tap(240, 160);
  __test.type('c');
  tap(20, 20);
  assertEq(__test.type('zz'), false, 'a click outside the box ends its editing');
  assertEq([box.getString(), events.splice(0)], ['ac', ['box+', 'box:ac', 'box-']]);

  // the label field, by script; a click outside it is the game's to handle
  assertEq(ttf.attachWithIME(), true);
  __test.type('x€');
  assertEq(ttf.getString(), 'x€');
  field.attachWithIME();
  __test.type('!');
  assertEq([ttf.getString(), field.getString()], ['x€', 'Zoé ü 日!'], 'one attached at a time');
  assertEq(__test.type('\x1b'), false, 'Escape detaches');
  assertEq(events.splice(0), ['field+', 'fieldi', 'field-']);
  field.attachWithIME();
  ttf.detachWithIME();
  assertEq(__test.type(''), true, 'detaching a field that is not attached leaves the other');
  field.didNotSelectSelf();
  assertEq(__test.type(''), false);

  // listeners that destroy what the keyboard is using
  const hostile = [
    ['the field removed and dropped while typing', (f) => { f.removeFromParent(); }],
    ['another attached while typing', () => { ttf.attachWithIME(); }],
    ['detached while typing', (f) => { f.didNotSelectSelf(); }],
    ['its text reset while typing', (f) => { f.setString('reset'); }],
  ];
  for (const [what, act] of hostile) {
    const f = ccui.TextField.create('', 'Arial', 20);
    scene.addChild(f);
    let calls = 0;
    f.addEventListener((s, type) => { if (type === INSERT && calls++ === 0) { act(s); __test.gc(); } });
    f.attachWithIME();
    __test.type('abc\b\n');
    __test.type('more\x1b');
    __test.gc();
    assert(calls >= 1, what);
    ttf.detachWithIME();
    f.didNotSelectSelf();
    assertEq(__test.type('z'), false, what + ': nothing attached after');
  }
  // a field freed while attached: the keyboard forgets it
  (function () {
    const f = ccui.TextField.create('', 'Arial', 20);
    f.attachWithIME();
  })();
  await runFrames(2);
  __test.gc();
  assertEq(__test.type('after free'), false, 'a freed field is detached');
  // attach from a detach event: the newest wins
  const a = ccui.TextField.create('', 'Arial', 20), b = ccui.TextField.create('', 'Arial', 20);
  scene.addChild(a);
  scene.addChild(b);
  ttf.setString('');
  a.addEventListener((s, type) => { if (type === DETACH) { b.removeFromParent(); ttf.attachWithIME(); } });
  a.attachWithIME();
  b.attachWithIME();
  __test.type('q');
  assertEq([a.getString(), b.getString(), ttf.getString()], ['', '', 'q'], 'the field attached last gets the text');
  ttf.detachWithIME();
  cc.Director.getInstance().getRunningScene().removeAllChildren();
})();
