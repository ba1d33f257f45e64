// ccui.Scale9Sprite: the overloaded creators and initialisers reach the form
// their arguments pick (told apart by what each leaves: original size, cap
// insets), insets and the cap-insets rectangle kept in step, the preferred
// size as the content size, the sprite and frame forms; the Part's messages.
const RED = 'sprites/fixtures/red4x3.png';   // 4x3
const rect = (x, y, width, height) => ({ x, y, width, height });
const size = (width, height) => ({ width, height });
const NORMAL = 0, GRAY = 1;

// [arguments, original size, cap insets] of each creation form.
const creations = [
  [[RED], size(4, 3), rect(0, 0, 0, 0)],                                     // (file)
  [[RED, rect(0, 0, 2, 2)], size(2, 2), rect(0, 0, 0, 0)],                   // (file, rect)
  [[rect(1, 1, 2, 1), RED], size(4, 3), rect(1, 1, 2, 1)],                   // (capInsets, file)
  [[RED, rect(0, 0, 4, 3), rect(1, 1, 1, 1)], size(4, 3), rect(1, 1, 1, 1)], // (file, rect, capInsets)
  [[], size(0, 0), rect(0, 0, 0, 0)],                                        // ()
];

(async function () {
  for (const [args, original, insets] of creations) {
    const s = ccui.Scale9Sprite.create(...args);
    assert(s instanceof ccui.Scale9Sprite && s instanceof cc.Node, 'create(' + JSON.stringify(args) + ')');
    assertEq(s.getOriginalSize(), original, 'original size of create(' + JSON.stringify(args) + ')');
    assertEq(s.getCapInsets(), insets, 'cap insets of create(' + JSON.stringify(args) + ')');
    assertEq(s.getPreferredSize(), original, 'the preferred size starts as the original');
  }
  assertEq(ccui.Scale9Sprite.create('no-such.png'), null, 'a file that does not load gives null');
  // Two objects take the (rectangle, file) form: the second as its string.
  assertEq(ccui.Scale9Sprite.create(rect(0, 0, 1, 1), { toString() { return RED; } }).getCapInsets(), rect(0, 0, 1, 1));

  // initWithFile walks its forms the same way.
  const inits = [
    [[RED, rect(0, 0, 2, 3)], size(2, 3), rect(0, 0, 0, 0)],
    [[rect(1, 0, 1, 3), RED], size(4, 3), rect(1, 0, 1, 3)],
    [[RED, rect(0, 0, 4, 3), rect(1, 1, 2, 1)], size(4, 3), rect(1, 1, 2, 1)],
    [[RED], size(4, 3), rect(0, 0, 0, 0)],
  ];
  for (const [args, original, insets] of inits) {
    const s = new ccui.Scale9Sprite();
    assert(s.initWithFile(...args) === true, 'initWithFile(' + JSON.stringify(args) + ')');
    assertEq([s.getOriginalSize(), s.getCapInsets()], [original, insets], 'initWithFile(' + JSON.stringify(args) + ')');
  }

  // Insets and the cap-insets rectangle.
  const s = ccui.Scale9Sprite.create(RED, rect(0, 0, 4, 3), rect(1, 1, 2, 1));
  assertEq([s.getInsetLeft(), s.getInsetTop(), s.getInsetRight(), s.getInsetBottom()], [1, 1, 1, 1]);
  s.setInsetLeft(0.5);
  s.setInsetBottom(0);
  assertEq(s.getCapInsets(), rect(0.5, 1, 2.5, 2));
  s.setCapInsets(rect(0, 0, 1, 1));
  assertEq([s.getInsetLeft(), s.getInsetRight(), s.getInsetBottom()], [0, 3, 2]);
  // The preferred size is the content size, both ways.
  s.setPreferredSize(size(40, 30));
  assertEq(s.getContentSize(), size(40, 30));
  s.setContentSize(size(20, 10));
  assertEq(s.getPreferredSize(), size(20, 10));
  // The switches keep what they are given.
  s.setScale9Enabled(false);
  s.setFlippedX(true);
  s.setState(GRAY);
  assert(!s.isScale9Enabled() && s.isFlippedX() && !s.isFlippedY());
  s.setState(99);
  s.disableCascadeColor();
  s.disableCascadeOpacity();
  assert(s.getSprite() instanceof cc.Sprite, 'the source sprite');
  // A new nine-slice sprite of the same source with other insets.
  const other = s.resizableSpriteWithCapInsets(rect(1, 1, 1, 1));
  assert(other instanceof ccui.Scale9Sprite && other !== s);
  assertEq([other.getOriginalSize(), other.getCapInsets()], [size(4, 3), rect(1, 1, 1, 1)]);

  // Sprite and frame forms.
  const sprite = cc.Sprite.create(RED);
  const bySprite = new ccui.Scale9Sprite();
  assert(bySprite.init(sprite, rect(0, 0, 2, 2), false, rect(0, 0, 1, 1)) === true);
  assertEq([bySprite.getOriginalSize(), bySprite.getCapInsets()], [size(2, 2), rect(0, 0, 1, 1)]);
  assert(bySprite.updateWithSprite(sprite, rect(0, 0, 4, 3), false, { x: 0, y: 0 }, size(4, 3), rect(0, 0, 2, 2)));
  assertEq(bySprite.getOriginalSize(), size(4, 3));
  assert(bySprite.init(sprite, rect(0, 0, 3, 3), rect(1, 1, 1, 1)) === true, 'the (sprite, rect, capInsets) form');
  assert(bySprite.init() === true);
  const frame = cc.SpriteFrame.create(RED, rect(0, 0, 2, 1));
  const byFrame = ccui.Scale9Sprite.createWithSpriteFrame(frame, rect(0, 0, 1, 1));
  assertEq([byFrame.getOriginalSize(), byFrame.getCapInsets()], [size(2, 1), rect(0, 0, 1, 1)]);
  byFrame.setSpriteFrame(cc.SpriteFrame.create(RED, rect(0, 0, 4, 3)));
  assertEq([byFrame.getOriginalSize(), byFrame.getCapInsets()], [size(4, 3), rect(0, 0, 0, 0)],
           'a frame alone comes with no insets');
  assertEq(ccui.Scale9Sprite.createWithSpriteFrameName('no such frame'), null);
  assert(new ccui.Scale9Sprite().initWithSpriteFrame(frame) === true);

  // --- the Part's messages
  const errors = [
    [() => s.init(1, 2, 3, 4), 'js_cocos2dx_ui_Scale9Sprite_init : wrong number of arguments'],
    [() => s.init(1, 2, 3, 4, 5), 'js_cocos2dx_ui_Scale9Sprite_init : wrong number of arguments'],
    [() => s.init({}, rect(0, 0, 1, 1), true, rect(0, 0, 1, 1)), 'Invalid Native Object'],
    [() => s.updateWithSprite(sprite, 1, 2, 3, 4), 'js_cocos2dx_ui_Scale9Sprite_updateWithSprite : wrong number of arguments'],
    [() => s.setSpriteFrame(frame, rect(0, 0, 1, 1), 3), 'js_cocos2dx_ui_Scale9Sprite_setSpriteFrame : wrong number of arguments: 3, was expecting 1'],
    [() => s.setSpriteFrame(5), 'js_cocos2dx_ui_Scale9Sprite_setSpriteFrame : Error processing arguments'],
    [() => s.initWithFile(1, 2, 3, 4), 'js_cocos2dx_ui_Scale9Sprite_initWithFile : wrong number of arguments'],
    [() => ccui.Scale9Sprite.create(1, 2, 3, 4), 'js_cocos2dx_ui_Scale9Sprite_create : wrong number of arguments'],
    [() => ccui.Scale9Sprite.createWithSpriteFrame(5), 'js_cocos2dx_ui_Scale9Sprite_createWithSpriteFrame : wrong number of arguments'],
    [() => s.setCapInsets(5), 'js_cocos2dx_ui_Scale9Sprite_setCapInsets : Error processing arguments'],
    [() => s.getCapInsets.call(new cc.Node()), 'js_cocos2dx_ui_Scale9Sprite_getCapInsets : Invalid Native Object'],
  ];
  for (const [fn, message] of errors) assertThrows(fn, message);
  __test.takeLog();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
