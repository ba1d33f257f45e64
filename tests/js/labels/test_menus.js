// Menus and menu items: click callbacks with their `this`, enabled and
// selected states, toggles, labels, images, alignment positions, touches
// through the event dispatcher, and the rows whose argument handling is
// their own.
require('labels/labels_helpers.js');

const director = cc.Director.getInstance();
const win = director.getWinSize();
const BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3;

function item(w, h) {
  const it = new cc.MenuItem();
  it.initWithCallback(null);
  it.setContentSize(w, h);
  return it;
}

(async function () {
  const scene = cc.Scene.create();
  director.runWithScene(scene);
  await runFrames(2);

  // --- cc.MenuItem: activate calls the callback with the item as `this`
  // and as the sender; nothing while disabled.
  const clicks = [];
  const f = function (sender) { clicks.push([this, sender]); };
  const mi = new cc.MenuItem();
  assertEq(mi.initWithCallback(f), true);
  mi.activate();
  assertEq(clicks.length, 1);
  assert(clicks[0][0] === mi && clicks[0][1] === mi, 'this and sender are the item');
  mi.setEnabled(false);
  assertEq(mi.isEnabled(), false);
  mi.activate();
  assertEq(clicks.length, 1, 'a disabled item does not fire');
  mi.setEnabled(true);
  mi.selected();
  assertEq(mi.isSelected(), true);
  mi.unselected();
  assertEq(mi.isSelected(), false);
  assertEq(mi.initWithCallback(null), true, 'an empty callback is no error');
  mi.activate();
  assertEq(clicks.length, 1, 'no callback: nothing called');
  // A callback that throws is reported and the click returns.
  __test.takeReportedErrors();
  mi.initWithCallback(function () { throw new Error('click failed'); });
  mi.activate();
  assertEq(__test.takeReportedErrors().length, 1, 'the exception reaches the reporter');
  // rect: the box in the parent's space.
  mi.setPosition(100, 50);
  mi.setContentSize(20, 10);
  assertEq(mi.rect(), { x: 90, y: 45, width: 20, height: 10 });
  mi.setAnchorPoint(0, 0);
  assertEq(mi.rect(), { x: 100, y: 50, width: 20, height: 10 });

  // --- cc.MenuItemFont: the item's own font and the class-wide one.
  assertEq([cc.MenuItemFont.getFontName(), cc.MenuItemFont.getFontSize()], ['Marker Felt', 32]);
  cc.MenuItemFont.setFontSize(10);
  cc.MenuItemFont.setFontName('Arial');
  const fi = new cc.MenuItemFont();
  assertEq(fi.initWithString('Go', f), true);
  assertEq([fi.getFontName(), fi.getFontSize()], ['Arial', 10], 'a new item takes the class-wide font');
  const fiLabel = fi.getLabel();
  assert(fiLabel instanceof cc.Label && fiLabel.getString() === 'Go', 'the item shows a label of its text');
  assertEq(sizeOf(fi), [14, 12], 'the item has its label size');
  fi.setFontSize(20);
  fi.setFontName('Courier');
  assertEq([fi.getFontName(), fi.getFontSize(), cc.MenuItemFont.getFontSize()], ['Courier', 20, 10],
           'the item\'s own font; the class-wide one stays');
  assertEq([fiLabel.getSystemFontName(), ...sizeOf(fi)], ['Courier', 28, 23], 'the label follows the item font');
  clicks.length = 0;
  fi.activate();
  assert(clicks[0][0] === fi, 'initWithString callback, `this` the item');

  // --- cc.MenuItemLabel: the label is its child; disabled colour.
  const text = cc.Label.createWithSystemFont('abc', 'Arial', 10);
  text.setColor({ r: 1, g: 2, b: 3 });
  const li = new cc.MenuItemLabel();
  assertEq(li.initWithLabel(text, f), true);
  assert(li.getLabel() === text && text.getParent() === li, 'the label is the item\'s child');
  assertEq(sizeOf(li), [18, 12]);
  li.setString('abcd');
  assertEq([text.getString(), ...sizeOf(li)], ['abcd', 24, 12], 'setString changes the label and the size');
  assertEq(li.getDisabledColor(), { r: 126, g: 126, b: 126 });
  li.setDisabledColor({ r: 7, g: 7, b: 7 });
  li.setEnabled(false);
  assertEq(text.getColor(), { r: 7, g: 7, b: 7 }, 'disabled: the disabled colour');
  li.setEnabled(true);
  assertEq(text.getColor(), { r: 1, g: 2, b: 3 }, 'enabled again: the colour before');
  const other = cc.LabelTTF.create('x', 'Arial', 10);
  li.setLabel(other);
  assert(li.getLabel() === other && text.getParent() === null, 'setLabel replaces the child');

  // --- cc.MenuItemAtlasFont: the start character is a character code.
  const af = new cc.MenuItemAtlasFont();
  assertEq(af.initWithString('12', MAP_IMAGE, 10, 14, 48, f), true);
  assertEq(__labels.atlasFont(af), { file: MAP_IMAGE, width: 10, height: 14, start: 48 });
  assert(af.getLabel() instanceof cc.LabelAtlas && af.getLabel().getString() === '12', 'an atlas label');
  assertEq(sizeOf(af), [20, 14]);
  assertEq(af.initWithString('1', MAP_IMAGE, 10, 14, '5', f), true);
  assertEq(__labels.atlasFont(af).start, 5, 'a one-digit string is its value, not its character code');
  assertEq(af.initWithString('1', 'labels/fixtures/none.png', 10, 14, 48, f), true, 'an unreadable map');
  assertEq([af.getLabel(), sizeOf(af)], [null, [10, 14]], '... leaves no label (and the size it had)');

  // --- cc.MenuItemSprite and cc.MenuItemImage: the image fitting the state.
  const normal = new cc.Node(), selected = new cc.Node(), disabled = new cc.Node();
  normal.setContentSize(30, 20);
  const si = new cc.MenuItemSprite();
  assertEq(si.initWithNormalSprite(normal, selected, disabled, f), true);
  assert(si.getNormalImage() === normal && si.getSelectedImage() === selected && si.getDisabledImage() === disabled);
  assertEq(sizeOf(si), [30, 20], 'the normal image gives the size');
  const shown = () => [normal.isVisible(), selected.isVisible(), disabled.isVisible()];
  assertEq(shown(), [true, false, false]);
  si.selected();
  assertEq(shown(), [false, true, false], 'selected');
  si.unselected();
  si.setEnabled(false);
  assertEq(shown(), [false, false, true], 'disabled');
  // The generic setEnabled runs the sprite item's own override.
  cc.MenuItem.prototype.setEnabled.call(si, true);
  assertEq(shown(), [true, false, false], 'enabled through cc.MenuItem.prototype.setEnabled');
  const replacement = new cc.Node();
  si.setSelectedImage(replacement);
  assert(si.getSelectedImage() === replacement && selected.getParent() === null, 'setSelectedImage');

  const ii = new cc.MenuItemImage();
  assertEq(ii.init(), true);
  assertEq(ii.getNormalImage(), null);
  assertEq(ii.initWithNormalImage(MAP_IMAGE, MAP_IMAGE, '', f), true);
  assert(ii.getNormalImage() instanceof cc.Sprite && ii.getSelectedImage() instanceof cc.Sprite, 'images from files');
  assertEq(ii.getDisabledImage(), null, 'no file, no image');

  // --- cc.MenuItemToggle: one sub-item shown; a click selects the next.
  const a = cc.MenuItemFont.create('A'), b = cc.MenuItemFont.create('B');
  const t = new cc.MenuItemToggle();
  assertEq(t.initWithItem(a), true);
  assert(t.getSelectedItem() === a && a.getParent() === t, 'the sub-item is shown');
  t.addSubItem(b);
  t.setSelectedIndex(1);
  assert(t.getSelectedIndex() === 1 && t.getSelectedItem() === b && b.getParent() === t && a.getParent() === null,
         'setSelectedIndex shows the other item');
  assert(t.getSelectedItem() instanceof cc.MenuItemFont, 'the sub-item keeps its own class');
  for (const bad of [2, -1, 4294967295]) {
    t.setSelectedIndex(bad);
    assertEq(t.getSelectedIndex(), 1, 'index ' + bad + ' is ignored');
  }
  clicks.length = 0;
  t.initWithCallback(f);
  t.activate();
  assertEq([t.getSelectedIndex(), clicks.length], [0, 1], 'a click selects the next item and fires');
  t.activate();
  assertEq(t.getSelectedIndex(), 1, 'and wraps around');
  t.setEnabled(false);
  assertEq([a.isEnabled(), b.isEnabled()], [false, false], 'disabling a toggle disables its items');
  t.activate();
  assertEq(t.getSelectedIndex(), 1, 'a disabled toggle stays');
  t.setEnabled(true);
  assertEq(t.setSubItems([]), undefined);
  assertEq([t.getSelectedItem(), t.getSelectedIndex()], [null, 0], 'no sub-items');
  t.setSubItems([a, {}, 7, b]);
  t.setSelectedIndex(1);
  assert(t.getSelectedItem() === b, 'unpaired elements are left out');

  // --- cc.Menu: items as children, alignment around the menu's centre.
  const m = new cc.Menu();
  assertEq(m.init(), true);
  assertEq([m.isEnabled(), m.getPosition(), sizeOf(m)], [true, { x: win.width / 2, y: win.height / 2 },
                                                         [win.width, win.height]], 'a menu covers the window');
  const i1 = item(20, 10), i2 = item(40, 30);
  assertEq(m.initWithArray([i1, {}, i2]), true);
  assertEq(m.getChildren().length, 2, 'unpaired elements are left out');
  const places = () => [i1.getPosition(), i2.getPosition()].map((p) => [p.x, p.y]);
  const alignRows = [
    ['alignItemsVertically', [], [[0, 17.5], [0, -7.5]]],
    ['alignItemsVerticallyWithPadding', [10], [[0, 20], [0, -10]]],
    ['alignItemsHorizontally', [], [[-22.5, 0], [12.5, 0]]],
    ['alignItemsHorizontallyWithPadding', [0], [[-20, 0], [10, 0]]],
  ];
  for (const [method, args, expected] of alignRows) {
    m[method].apply(m, args);
    assertEq(places(), expected, method + '(' + args + ')');
  }
  i2.setScale(2);
  m.alignItemsHorizontallyWithPadding(0);
  assertEq(places(), [[-40, 0], [10, 0]], 'scaled items take their scaled width');
  i2.setScale(1);
  m.setEnabled(false);
  assertEq(m.isEnabled(), false);
  m.setEnabled(true);

  // --- telling rows and errors
  const M = 'js_cocos2dx_';
  runErrorTable([
    ['Menu.initWithArray item', () => m.initWithArray(i1), M + 'Menu_initWithArray : Error processing arguments', true],
    ['setSubItems number', () => t.setSubItems(5), M + 'MenuItemToggle_setSubItems : Error processing arguments', true],
    ['setSelectedIndex NaN', () => t.setSelectedIndex(NaN), M + 'MenuItemToggle_setSelectedIndex : Error processing arguments', true],
    ['static setFontSize', () => cc.MenuItemFont.setFontSize(), M + 'MenuItemFont_setFontSize : wrong number of arguments', false],
    ['instance setFontSize', () => fi.setFontSize(), count(M + 'MenuItemFont_setFontSizeObj', 0, 1), false],
    ['instance getFontName receiver', () => cc.MenuItemFont.prototype.getFontName.call(mi),
     M + 'MenuItemFont_getFontNameObj : Invalid Native Object', true],
    ['atlas font letter', () => af.initWithString('1', MAP_IMAGE, 10, 14, 'a', f),
     M + 'MenuItemAtlasFont_initWithString : Error processing arguments', true],
    ['initWithNormalSprite null', () => si.initWithNormalSprite(normal, selected, null, f),
     M + 'MenuItemSprite_initWithNormalSprite : Error processing arguments', true],
    ['initWithLabel unpaired', () => li.initWithLabel({}, f), 'Invalid Native Object', true],
    ['initWithLabel null', () => li.initWithLabel(null, f), M + 'MenuItemLabel_initWithLabel : Error processing arguments', true],
    ['activate count', () => mi.activate(1), count(M + 'MenuItem_activate', 1, 0), false],
    ['activate receiver', () => cc.MenuItem.prototype.activate.call(m), M + 'MenuItem_activate : Invalid Native Object', true],
    ['Menu.setEnabled receiver', () => cc.Menu.prototype.setEnabled.call(mi, true), M + 'Menu_setEnabled : Invalid Native Object', true],
  ]);


  // --- touches: a touch that begins and ends on an enabled item activates it.
  const hits = [];
  const hit = function (sender) { hits.push(sender); };
  const b1 = item(100, 40), b2 = item(100, 40);
  b1.initWithCallback(hit);
  b2.initWithCallback(hit);
  b1.setContentSize(100, 40);
  b2.setContentSize(100, 40);
  const menu = new cc.Menu();
  menu.initWithArray([b1, b2]);
  menu.alignItemsVerticallyWithPadding(20);   // b1 at y +30, b2 at y -30 from the centre
  scene.addChild(menu);
  await runFrames(1);
  const cx = win.width / 2, cy = win.height / 2;
  // Touches are given in view coordinates (y down).
  const touch = (code, x, y) => __core4.touch(code, [[1, x, win.height - y]]);
  touch(BEGAN, cx, cy + 30);
  assert(b1.isSelected() && __labels.tracking(menu), 'the touched item is selected');
  touch(ENDED, cx, cy + 30);
  assert(hits.length === 1 && hits[0] === b1 && !b1.isSelected(), 'ended on the item: activated');
  touch(BEGAN, cx, cy + 30);
  touch(MOVED, cx, cy - 30);
  assert(!b1.isSelected() && b2.isSelected(), 'moving onto another item selects it');
  touch(ENDED, cx, cy - 30);
  assert(hits.length === 2 && hits[1] === b2, 'the item under the end is activated');
  touch(BEGAN, cx, cy + 30);
  touch(CANCELLED, cx, cy + 30);
  assert(hits.length === 2 && !b1.isSelected() && !__labels.tracking(menu), 'a cancelled touch activates nothing');
  touch(BEGAN, cx + 300, cy);
  assert(!__labels.tracking(menu), 'a touch beside the items is not taken');
  touch(ENDED, cx + 300, cy);
  b1.setEnabled(false);
  touch(BEGAN, cx, cy + 30);
  touch(ENDED, cx, cy + 30);
  assertEq(hits.length, 2, 'a disabled item takes no touch');
  b1.setEnabled(true);
  menu.setEnabled(false);
  touch(BEGAN, cx, cy + 30);
  touch(ENDED, cx, cy + 30);
  assertEq(hits.length, 2, 'a disabled menu takes no touch');
  menu.setEnabled(true);
  // A callback that takes the menu off the stage.
  b1.initWithCallback(function () { menu.removeFromParent(); hits.push('removed'); });
  touch(BEGAN, cx, cy + 30);
  touch(ENDED, cx, cy + 30);
  assertEq(hits[hits.length - 1], 'removed');
  __test.gc();
  await runFrames(2);
  touch(BEGAN, cx, cy + 30);
  touch(ENDED, cx, cy + 30);
  assertEq(hits.length, 3, 'a menu off the stage takes no touch');

  // A menu constructed with arguments hands them to its _ctor only.
  let seen = null;
  cc.Menu.prototype._ctor = function (x, y) { seen = [x, y]; };
  const withArgs = new cc.Menu(1, 2);
  delete cc.Menu.prototype._ctor;
  assertEq(seen, [1, 2]);
  assertEq(withArgs.getChildren().length, 0);
})();
