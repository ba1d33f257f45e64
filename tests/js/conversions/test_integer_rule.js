// One rule for numbers that become integers, seen through the bound calls of
// several modules: a signed integer past the 32-bit range is the nearest end
// of it (a maximum length of 1e10 is 2147483647, never a negative one); an
// unsigned one is the number's low 32 bits. Arguments that run script while
// they convert get the same result.
const MAX = 2147483647, MIN = -2147483648;

__test.openView(480, 320);

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  const field = ccui.TextField.create('name', 'Arial', 20);
  const box = ccui.EditBox.create({ width: 120, height: 30 }, ccui.Scale9Sprite.create());
  const inner = ccui.UICCTextField.create('ph', 'Arial', 12);
  const node = new cc.Node();
  const cell = cc.TableViewCell.create();
  scene.addChild(field);
  scene.addChild(node);

  // A value that runs script while it converts: it detaches and frees what
  // it can reach, sets the same property itself, then gives the number.
  function hostile(target, setter, n) {
    return {
      valueOf() {
        if (target.getParent && target.getParent()) target.removeFromParent();
        target[setter](3);
        __test.gc();
        return n;
      },
    };
  }

  const signedRows = [
    // [object, setter, getter, number, read back]
    ...[[field, 'TextField'], [box, 'EditBox'], [inner, 'UICCTextField']].flatMap(([o, name]) => [
      [o, name, 'setMaxLength', 'getMaxLength', 1e10, MAX],
      [o, name, 'setMaxLength', 'getMaxLength', 2 ** 34, MAX],
      [o, name, 'setMaxLength', 'getMaxLength', 2 ** 31, MAX],
      [o, name, 'setMaxLength', 'getMaxLength', Infinity, MAX],
      [o, name, 'setMaxLength', 'getMaxLength', '1e10', MAX],
      [o, name, 'setMaxLength', 'getMaxLength', { valueOf: () => 2 ** 40 }, MAX],
      [o, name, 'setMaxLength', 'getMaxLength', 2147483647.9, MAX],
      [o, name, 'setMaxLength', 'getMaxLength', 12.9, 12],
      [o, name, 'setMaxLength', 'getMaxLength', -1e10, MIN],
      [o, name, 'setMaxLength', 'getMaxLength', -Infinity, MIN],
      [o, name, 'setMaxLength', 'getMaxLength', hostile(o, 'setMaxLength', 1e10), MAX],
    ]),
    [node, 'Node', 'setTag', 'getTag', 1e10, MAX],
    [node, 'Node', 'setTag', 'getTag', -1e10, MIN],
    [node, 'Node', 'setTag', 'getTag', hostile(node, 'setTag', 2 ** 33), MAX],
    [node, 'Node', 'setLocalZOrder', 'getLocalZOrder', 3e9, MAX],
    [node, 'Node', 'setLocalZOrder', 'getLocalZOrder', -3e9, MIN],
    [cell, 'TableViewCell', 'setIdx', 'getIdx', 1e10, MAX],       // ssize_t
    [cell, 'TableViewCell', 'setIdx', 'getIdx', -1e10, MIN],
    [cell, 'TableViewCell', 'setIdx', 'getIdx', hostile(cell, 'setIdx', 2 ** 50), MAX],
  ];
  for (const [o, name, set, get, n, want] of signedRows) {
    o[set](n);
    assertEq(o[get](), want, name + '.' + set + '(' + (typeof n === 'object' ? 'valueOf' : String(n)) + ')');
  }

  // NaN has no nearest end: the argument is refused and the value stays.
  field.setMaxLength(5);
  assertThrows(() => field.setMaxLength(NaN), 'js_cocos2dx_ui_TextField_setMaxLength : Error processing arguments');
  assertThrows(() => field.setMaxLength('x'), 'js_cocos2dx_ui_TextField_setMaxLength : Error processing arguments');
  assertEq(field.getMaxLength(), 5);

  // A field whose maximum length is past the range takes what is typed.
  for (const n of [1e10, 2 ** 34]) {
    field.setString('');
    field.setMaxLengthEnabled(true);
    field.setMaxLength(n);
    field.attachWithIME();
    field.getVirtualRenderer().insertText('abc', 3);
    assertEq(field.getString(), 'abc', 'a field with maximum length ' + n + ' takes input');
    field.setString('abcdef');
    assertEq(field.getString(), 'abcdef', 'and keeps a text set by script');
    inner.setString('');
    inner.setMaxLengthEnabled(true);
    inner.setMaxLength(n);
    inner.insertText('xyz', 3);
    assertEq(inner.getString(), 'xyz');
    box.setMaxLength(n);
    box.setString('abcdef');
    assertEq(box.getString(), 'abcdef');
  }
  // A negative maximum length lets nothing in, and typing into it is safe.
  field.setString('');
  field.setMaxLength(-1e10);
  field.getVirtualRenderer().insertText('abc', 3);
  assertEq(field.getString(), '');
  inner.setMaxLengthEnabled(false);
  inner.setString('ab');
  inner.setMaxLengthEnabled(true);
  inner.setMaxLength(-1e10);
  inner.insertText('c', 1);
  assertEq(inner.getString(), 'ab', 'a text already longer than a negative maximum takes nothing more');

  // Unsigned values are bit patterns: -1 and 4294967295 are the same
  // collision type, and a handler for one meets shapes of the other.
  const space = new cp.Space();
  const shape = new cp.CircleShape(space.getStaticBody(), 1, { x: 0, y: 0 });
  for (const [n, want] of [[4294967295, 4294967295], [-1, 4294967295], [2 ** 32 + 5, 5], [2147483648, 2147483648],
                           [{ valueOf: () => -2 }, 4294967294]]) {
    shape.setCollisionType(n);
    assertEq(shape.getCollisionType(), want, 'collision type ' + String(n));
    shape.setGroup(n);
    assertEq(shape.getGroup(), want, 'group ' + String(n));
  }
  space.setGravity({ x: 0, y: -200 });
  const floor = new cp.SegmentShape(space.getStaticBody(), { x: -100, y: 0 }, { x: 100, y: 0 }, 0);
  floor.setCollisionType(-1);
  space.addStaticShape(floor);
  const body = space.addBody(new cp.Body(1, cp.momentForCircle(1, 0, 5, { x: 0, y: 0 })));
  body.setPos({ x: 0, y: 20 });
  const ball = space.addShape(new cp.CircleShape(body, 5, { x: 0, y: 0 }));
  ball.setCollisionType(3e9);
  let met = 0;
  space.addCollisionHandler(4294967295, -1294967296, () => { met++; return true; }, null, null, null);
  for (let i = 0; i < 30; i++) space.step(1 / 60);
  assert(met > 0, 'a handler for 4294967295 and 3e9 (as -1294967296) meets the shapes of those types');

  // A count a script's callback returns takes the same rule: a table view
  // whose data source says 1e12 cells has as many as a table can hold
  // (the engine's bound, a million), not none.
  const source = {
    numberOfCellsInTableView() { return 1e12; },
    tableCellSizeForIndex() { return { width: 50, height: 10 }; },
    tableCellAtIndex(t) { return t.dequeueCell() || cc.TableViewCell.create(); },
  };
  const table = cc.TableView.create(source, { width: 60, height: 40 });
  assertEq(table.getContainer().getContentSize().height, 1e7, 'a million cells of 10');

  // Studio animation infos: frame indices past the range are the range's ends.
  const tl = ccs.ActionTimeline.create();
  tl.addAnimationInfo({ name: 'far', startIndex: 2 ** 34, endIndex: -1e10 });
  assertEq(tl.getAnimationInfo('far'), { name: 'far', startIndex: MAX, endIndex: MIN });

  // A timeline at a speed that takes its time past the range steps to the
  // end of its play (as any speed that skips the end frame does).
  for (const speed of [1e30, 3e9]) {
    const play = ccs.ActionTimeline.create();
    play.setDuration(20);
    const t = ccs.Timeline.create();
    for (const [at, x] of [[0, 0], [10, 100], [20, 200]]) {
      const f = ccs.PositionFrame.create();
      f.setFrameIndex(at);
      f.setPosition({ x: x, y: 0 });
      t.addFrame(f);
    }
    play.addTimeline(t);
    const mover = new cc.Node();
    scene.addChild(mover);
    let last = 0;
    play.setLastFrameCallFunc(() => { last++; });
    play.setTimeSpeed(speed);
    mover.runAction(play);
    play.gotoFrameAndPlay(0, 20, false);
    await runFrames(3);
    assertEq([play.isPlaying(), play.getCurrentFrame(), mover.getPositionX(), last], [false, 20, 200, 1], 'speed ' + speed);
    mover.removeFromParent();
  }

  __test.takeLog();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
