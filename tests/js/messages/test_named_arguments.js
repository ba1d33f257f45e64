// Messages that name the thing that is wrong: an argument an overload chain
// cannot convert is named in the log (the thrown count message stays what
// scripts match); a colour component or a repeat count that is NaN is
// refused, naming the argument, as the integer rule refuses NaN; a table
// view asked for more cells than it lays out says so once; a paste drops the
// control characters that typing never gives (a tab becomes a space).
const processing = (native) => native + ' : Error processing arguments';
const argLines = (log) => log.filter((l) => /: argument \d+ /.test(l));

function logOf(fn) {
  __test.takeLog();
  fn();
  return __test.takeLog();
}

// --- overload chains: the argument a form that took the count could not convert
{
  const layer = new cc.TMXLayer();
  const dn = new cc.DrawNode();
  const red = { r: 255, g: 0, b: 0, a: 255 };
  const rows = [
    // [call, thrown message, the argument line]
    [() => layer.setTileGID(NaN, { x: 0, y: 0 }), 'js_cocos2dx_TMXLayer_setTileGID : wrong number of arguments',
     'setTileGID: argument 1 must be a number'],
    [() => layer.setTileGID(1, 5, 0), 'js_cocos2dx_TMXLayer_setTileGID : wrong number of arguments',
     'setTileGID: argument 2 must be a point {x, y}'],
    [() => dn.drawRect({ x: 0, y: 0 }, 5, red), 'js_cocos2dx_DrawNode_drawRect : wrong number of arguments',
     'drawRect: argument 2 must be a point {x, y}'],
    [() => cc.LayerColor.create({ r: 1, g: 2, b: 3, a: 'x' }), 'js_cocos2dx_LayerColor_create : wrong number of arguments',
     'create: argument 1 must be a colour {r, g, b, a}'],
  ];
  for (const [call, message, argument] of rows) {
    const log = logOf(() => assertThrows(call, message, argument));
    assertEq(argLines(log), [argument], argument + ': ' + JSON.stringify(log));
  }
  // A count no form takes names no argument.
  assertEq(argLines(logOf(() => assertThrows(() => layer.setTileGID(1), 'wrong number of arguments'))), []);
}

// --- colours: a component that is there but no number is refused; a missing one is 0
{
  const sprite = new cc.Sprite();
  sprite.setColor({ r: 10, g: 20, b: 30 });
  const refused = [
    // [what, colour]
    ['r NaN', { r: NaN, g: 0, b: 0 }],
    ['g a text that is no number', { r: 0, g: 'green', b: 0 }],
    ['b an object', { r: 0, g: 0, b: {} }],
    ['r a valueOf giving NaN', { r: { valueOf() { return NaN; } }, g: 0, b: 0 }],
  ];
  for (const [what, colour] of refused) {
    const log = logOf(() => assertThrows(() => sprite.setColor(colour), processing('js_cocos2dx_Node_setColor'), what));
    assertEq(argLines(log), ['setColor: argument 1 must be a colour {r, g, b}'], what);
    assertEq(sprite.getColor(), { r: 10, g: 20, b: 30 }, what + ': the colour stays');
  }
  const kept = [
    // [colour, read back]
    [{ r: 1 }, { r: 1, g: 0, b: 0 }],
    [{ r: '17', g: true, b: null }, { r: 17, g: 1, b: 0 }],
    [{ r: 1, g: 2, b: undefined }, { r: 1, g: 2, b: 0 }],
    [{ r: 300, g: -1, b: 2.9 }, { r: 44, g: 255, b: 2 }],
  ];
  for (const [colour, want] of kept) {
    sprite.setColor(colour);
    assertEq(sprite.getColor(), want, JSON.stringify(colour));
  }
  // Four components: a NaN alpha is refused too.
  const dn = new cc.DrawNode();
  const log = logOf(() => assertThrows(() => dn.drawDot({ x: 0, y: 0 }, 3, { r: 1, g: 1, b: 1, a: NaN }),
                                       processing('js_cocos2dx_DrawNode_drawDot')));
  assertEq(argLines(log), ['drawDot: argument 3 must be a colour {r, g, b, a}']);
}

// --- schedules: a repeat count of NaN is refused and schedules nothing
(async function () {
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);
  const node = new cc.Node();
  scene.addChild(node);
  await runFrames(1);
  let runs = 0;
  const tick = () => { ++runs; };
  const rows = [
    // [call, thrown message, the argument line]
    [() => node.schedule(tick, 0, NaN), 'Error processing arguments',
     'schedule: argument 3 must be a repeat count (a number, not NaN)'],
    [() => node.schedule(tick, 0, 'twice'), 'Error processing arguments',
     'schedule: argument 3 must be a repeat count (a number, not NaN)'],
    [() => node.schedule(5, 0, 1), 'Error processing arguments', 'schedule: argument 1 must be a function'],
    [() => cc.Director.getInstance().getScheduler().scheduleCallbackForTarget(node, tick, 0, NaN, 0, false),
     'Error processing arguments', 'scheduleCallbackForTarget: argument 4 must be a repeat count (a number, not NaN)'],
  ];
  for (const [call, message, argument] of rows) {
    const log = logOf(() => assertThrows(call, message, argument));
    assertEq(argLines(log), [argument], argument + ': ' + JSON.stringify(log));
  }
  await runFrames(5);
  assertEq(runs, 0, 'nothing was scheduled');
  // A repeat count that is a number still counts (2 repeats: three runs).
  node.schedule(tick, 0, 2);
  await runFrames(6);
  assertEq(runs, 3);

  // --- a table view asked for more cells than it lays out
  {
    const source = {
      numberOfCellsInTableView() { return 5e6; },
      cellSizeForTable() { return { width: 10, height: 10 }; },
      tableCellAtIndex(table) { return table.dequeueCell() || new cc.TableViewCell(); },
    };
    const capLine = 'table view: numberOfCellsInTableView gave 5000000 cells: only the first 1000000 are laid out';
    __test.takeLog();
    const table = cc.TableView.create(source, { width: 10, height: 30 });
    table.reloadData();
    table.setContentOffset({ x: 0, y: -50 });
    assertEq(__test.takeLog().filter((l) => l.startsWith('table view:')), [capLine], 'said once');
    assertEq(table.getContainer().getContentSize().height, 1e7, 'a million cells of 10');
    // A view under the cap says nothing.
    const small = { ...source, numberOfCellsInTableView() { return 1e6; } };
    cc.TableView.create(small, { width: 10, height: 30 }).reloadData();
    assertEq(__test.takeLog().filter((l) => l.startsWith('table view:')), []);
  }

  // --- a paste takes what typing would: no control characters, a tab as a space
  {
    const fields = [
      ['ccui.TextField', () => { const f = ccui.TextField.create('here', 'Arial', 20); f.attachWithIME(); return () => f.getString(); }],
      ['ccui.EditBox', () => {
        const b = ccui.EditBox.create({ width: 200, height: 30 }, ccui.Scale9Sprite.create());
        b.getVirtualRenderer().attachWithIME();
        return () => b.getString();
      }],
      ['cc.TextFieldTTF', () => { const t = cc.TextFieldTTF.create('here', 'Arial', 20); t.attachWithIME(); return () => t.getString(); }],
    ];
    const pastes = [
      // [what, pasted, what the field gains]
      ['a tab', 'a\tb', 'a b'],
      ['CR LF line ends: the first ends the input', 'one\r\ntwo', 'one'],
      ['a bell and an escape', 'x\x07y\x1bz', 'xyz'],
      ['DEL and the C1 controls', 'p\x7fq\u0085r\u009bs', 'pqrs'],
      ['every C0 control but NUL and the line feed', Array.from({ length: 31 }, (_, i) => String.fromCharCode(i + 1)).join('').replace('\n', '') + 'k', ' k'],
      ['text around them stays whole', 'é\t€\r😀', 'é €😀'],
    ];
    for (const [kind, make] of fields) {
      for (const [what, pasted, gained] of pastes) {
        const read = make();
        __test.paste(pasted);
        assertEq(read(), gained, kind + ', ' + what);
      }
    }
  }
})();
