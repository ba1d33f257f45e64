// The committed API reference names what a script passes and what it sets:
// every parameter of every form has its name (a sample across the modules
// is checked word for word) and a type a script knows (no engine type
// names), constructors that take arguments show them and take them, the
// classes with no constructor say what `new` throws and where their objects
// come from, what the reference says works (a physics sprite's body handle,
// the repeat count that schedules for ever) works and what it says fails
// fails, and the listeners list the handlers a script sets on them, each of
// which the engine calls with the arguments the reference gives.
const DIR = __test.env('LV_TEST_SOURCE_DIR') + '/../docs/api/';
const PAGES = ['README.md', 'cc.md', 'ccui.md', 'ccs.md', 'sp.md', 'cp.md', 'gl.md', 'jsb.md', 'sys.md', 'lv.md', 'console.md', 'jsc.md'];
const text = {};
for (const page of PAGES) text[page] = __test.readFile(DIR + page);

function resolve(name) {
  let v = globalThis;
  for (const part of name.split('.')) v = v === undefined || v === null ? undefined : v[part];
  return v;
}
// A class's section, or a plain object's ("### sys.localStorage").
function section(page, name) {
  const s = text[page].split(/^### /m).find((x) => x.startsWith(name + '\n'));
  assert(s, page + ' has a section ' + name);
  return s;
}
// The forms a line gives (each `(...) → ...` or `new X(...)` span).
const formsOf = (line) => [...line.matchAll(/`((?:new [\w.]+)?\([^`]*)`/g)].map((m) => m[1]);
// Parameters at the top level of a form's brackets, without [ and ].
function paramsOf(form) {
  const open = form.indexOf('(');
  let depth = 0, end = open;
  for (let i = open; i < form.length; i++) {
    if ('({'.includes(form[i])) depth++;
    if (')}'.includes(form[i]) && --depth === 0) { end = i; break; }
  }
  const parts = [];
  let start = open + 1;
  depth = 0;
  for (let i = open + 1; i < end; i++) {
    if ('({'.includes(form[i])) depth++;
    else if (')}'.includes(form[i])) depth--;
    else if (form[i] === ',' && depth === 0) { parts.push(form.slice(start, i)); start = i + 1; }
  }
  parts.push(form.slice(start, end));
  return parts.map((p) => p.replace(/[[\]]/g, '').trim()).filter(Boolean);
}

// --- A sample across the modules, word for word: [page, section or null
// for the page's functions, member ("constructor" for the constructor line),
// one of its forms].
const NAMED = [
  ['cc.md', 'cc.ScaleTo', 'create', '(duration: number, sx: number, sy: number) → cc.ScaleTo'],
  ['cc.md', 'cc.Node', 'addChild', '(child: cc.Node, localZOrder: integer, tag: integer) → undefined'],
  ['cc.md', 'cc.Node', 'setPosition', '(x: number, y: number) → undefined'],
  ['cc.md', 'cc.Node', 'schedule', '(callback: function (dt: number)[, interval: number[, repeat: integer (runs repeat + 1 times; 4294967294, or the argument left out, repeats for ever; undefined fails with "Error processing arguments")[, delay: number]]]) → undefined'],
  ['cc.md', 'cc.Scheduler', 'scheduleCallbackForTarget', '(target: object, callback: function (dt: number)[, interval: number[, repeat: integer (runs repeat + 1 times; 4294967294, or the argument left out, repeats for ever; undefined fails with "Error processing arguments")[, delay: number[, paused: boolean]]]]) → undefined'],
  ['cc.md', 'cc.PhysicsSprite', '_setCPBody', '(bodyHandle: body handle (the integer body.getHandle() gives; a cp.Body itself fails with "Error processing arguments")) → undefined'],
  ['ccui.md', 'ccui.Widget', 'addClickEventListener', '(callback: function (sender: ccui.Widget)) → undefined'],
  ['cc.md', 'cc.MenuItem', 'initWithCallback', '(callback: function (sender: cc.MenuItem)) → boolean'],
  ['cc.md', 'cc.Node', 'enumerateChildren', '(name: string, callback: function (node: cc.Node) → boolean) → undefined'],
  ['sp.md', 'sp.SkeletonAnimation', 'setCompleteListener', '(listener: function (trackIndex: integer, loopCount: integer)) → undefined'],
  ['cc.md', 'cc.SpriteBatchNode', 'getTextureAtlas', '() → null'],
  ['cc.md', 'cc.SpriteBatchNode', 'setTextureAtlas', '(textureAtlas: no script value) → undefined'],
  ['cp.md', 'cp.Base', 'constructor', 'new cp.Base(handle: handle (of any kind: what getHandle() or a cp function gives))'],
  ['cc.md', 'cc.EventCustom', 'constructor', 'new cc.EventCustom(eventName: string)'],
  ['cc.md', 'cc.EventFocus', 'constructor', 'new cc.EventFocus(widgetLoseFocus: ccui.Widget, widgetGetFocus: ccui.Widget)'],
  ['cc.md', 'cc.Sequence', 'create', '(...actions: cc.FiniteTimeAction) → cc.Sequence'],
  ['ccui.md', 'ccui.Button', 'loadTextures', '(normal: string, selected: string[, disabled: string[, texType: integer (0 LOCAL, 1 PLIST)]]) → undefined'],
  ['ccui.md', 'ccui.Widget', 'addTouchEventListener', '(callback: function (sender: ccui.Widget, type: integer (0 TOUCH_EVENT_BEGAN, 1 TOUCH_EVENT_MOVED, 2 TOUCH_EVENT_ENDED, 3 TOUCH_EVENT_CANCELED))[, target: object]) → undefined'],
  ['ccs.md', 'ccs.ArmatureAnimation', 'play', '(animationName: string[, durationTo: integer[, loop: integer]]) → undefined'],
  ['ccs.md', 'ccs.ComRender', 'constructor', 'new ccs.ComRender(node: cc.Node, comName: string)'],
  ['cp.md', 'cp.Body', 'constructor', 'new cp.Body(mass: number, moment: number)'],
  ['cp.md', 'cp.Body', 'applyImpulse', '(impulse: vector {x, y}, offset: vector {x, y}) → undefined'],
  ['cp.md', 'cp.PivotJoint', 'constructor', 'new cp.PivotJoint(bodyA: cp.Body, bodyB: cp.Body, anchorA: vector {x, y}, anchorB: vector {x, y})'],
  ['cp.md', 'cp.Space', 'addCollisionHandler', '(collisionTypeA: integer, collisionTypeB: integer, begin: function or null, preSolve: function or null, postSolve: function or null, separate: function or null) → undefined'],
  ['cp.md', null, 'cp.momentForCircle', '(mass: number, innerRadius: number, outerRadius: number, offset: vector {x, y}) → number'],
  ['cp.md', null, 'cp.slideJointSetMin', '(joint: constraint handle, min: number) → undefined'],
  ['sp.md', 'sp.SkeletonAnimation', 'setMix', '(fromAnimation: string, toAnimation: string, duration: number) → undefined'],
  ['sp.md', 'sp.SkeletonAnimation', 'addAnimation', '(trackIndex: integer, name: string, loop: boolean[, delay: number]) → track entry record or null'],
  ['cc.md', 'cc.AssetsManager', 'constructor', 'new cc.AssetsManager(manifestUrl: string, storagePath: string)'],
  ['cc.md', 'cc.ControlButton', 'create', '(title: string, fontName: string, fontSize: number) → cc.ControlButton'],
  ['cc.md', 'cc.TableView', 'create', '(dataSource: object (as setDataSource takes), size: size {width, height}[, container: cc.Node]) → cc.TableView or null'],
  ['README.md', 'XMLHttpRequest', 'open', '(method: string, url: string[, async: boolean]) → undefined'],
  ['README.md', 'WebSocket', 'constructor', 'new WebSocket(url: string[, protocols: string or array of string])'],
  ['README.md', 'SocketIO', 'on', '(eventName: string, callback: function (data: string or null)) → SocketIO'],
  ['sys.md', 'sys.localStorage', 'setItem', '(key: string, value: string) → undefined'],
  ['gl.md', null, 'gl.clearColor', '(red: number from 0 to 1, green: number from 0 to 1, blue: number from 0 to 1, alpha: number from 0 to 1) → undefined'],
];
for (const [page, name, member, form] of NAMED) {
  const where = name === null ? text[page] : section(page, name);
  const line = where.split('\n').find((l) => (member === 'constructor' ? l.startsWith('- constructor: ')
                                                                        : /^ *- `/.test(l) && l.includes('`' + member + '` (')));
  assert(line, page + ' ' + (name || '') + ': a line for ' + member);
  assert(formsOf(line).includes(form), page + ' ' + (name || '') + ' ' + member + ' shows ' + form + '; it shows ' + line);
}

// --- Every parameter of every form has its name ("name: type", a rest
// parameter "...name: type"); the test lists each form where one lacks it.
const unnamed = [];
for (const page of PAGES) {
  for (const line of text[page].split('\n')) {
    for (const form of formsOf(line)) {
      if (/^(new [\w.]+)?\(\.\.\.(arguments for _ctor)?\)/.test(form)) continue;  // a constructor for _ctor
      if (paramsOf(form).some((p) => !/^(\.\.\.)?\w+: \S/.test(p))) unnamed.push(page + ': ' + form);
    }
  }
}
assertEq(unnamed, [], 'forms with a parameter that has no name');

// --- Every type a form names is one a script knows: a script class, or a
// word of the reference's own (its index says what each stands for); the
// test lists each form that names anything else (an engine type such as
// ccMenuCallback, std::function, TextureAtlas or unsigned int).
const WORDS = new Set([
  'undefined', 'null', 'boolean', 'number', 'integer', 'string', 'object', 'function', 'array', 'any value',
  'engine object', 'no script value', 'refused', 'number from 0 to 1',
  'typed array', 'ArrayBuffer', 'DataView', 'Float32Array', 'Int32Array', 'Uint8Array', 'Uint32Array',
  'point', 'vector', 'size', 'rect', 'colour', 'blend', 'transform', 'bounding box', 'margin', 'acceleration',
  'font definition', 'TTF description', 'animation info', 'easing',
  'handle', 'body handle', 'shape handle', 'constraint handle', 'space handle', 'arbiter handle',
  'track entry', 'track entry record', 'bone record', 'slot record', 'attachment record', 'event record',
]);
const SCRIPT_CLASS = /^((cc|ccui|ccs|sp|cp)\.\w+|XMLHttpRequest|WebSocket|SocketIO)$/;
// Splits at `sep` outside brackets and quotes.
function splitOutside(text, sep) {
  const parts = [];
  let depth = 0, quoted = false, start = 0;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    if (ch === '"') quoted = !quoted;
    if (quoted) continue;
    if ('({['.includes(ch)) depth++;
    else if (')}]'.includes(ch)) depth--;
    else if (depth === 0 && text.startsWith(sep, i)) { parts.push(text.slice(start, i)); start = i + sep.length; i += sep.length - 1; }
  }
  parts.push(text.slice(start));
  return parts;
}
// The index of the bracket that closes the one at `open`.
function closing(text, open) {
  let depth = 0;
  for (let i = open; i < text.length; i++) {
    if ('({'.includes(text[i])) depth++;
    else if (')}'.includes(text[i]) && --depth === 0) return i;
  }
  return -1;
}
// The types of a parameter list's text ("a: T, [b: U]"), checked.
function checkParams(text, bad) {
  for (const p of splitOutside(text.replace(/[[\]]/g, ''), ', ').map((x) => x.trim()).filter(Boolean)) {
    if (p === '...' || p === '...arguments for _ctor') continue;  // (a constructor for _ctor)
    checkType(p.replace(/^(\.\.\.)?\w+: /, ''), bad);
  }
}
// A type's text: alternatives ("A or B"), arrays and objects of a type,
// callbacks (function (params) → result), a word with its fields ({x, y})
// and a remark in brackets after it.
function checkType(text, bad) {
  for (let alt of splitOutside(text.trim(), ' or ')) {
    alt = alt.trim();
    const of = /^(?:array|object) of ([\s\S]*)$/.exec(alt);
    if (of) { checkType(of[1], bad); continue; }
    if (/^never returns: throws "[^"]*"$/.test(alt)) continue;
    if (alt.startsWith('function (')) {
      const end = closing(alt, alt.indexOf('('));
      checkParams(alt.slice(alt.indexOf('(') + 1, end), bad);
      const rest = alt.slice(end + 1).trim();
      if (rest) checkType(rest.replace(/^→ /, ''), bad);
      continue;
    }
    const word = alt.replace(/\s*\{[^{}]*\}/g, '').replace(/\s*\(.*\)$/, '').trim();
    // (A physics query's result is a record object of cp: cp.SegmentQueryInfo.)
    if (!WORDS.has(word) && !(SCRIPT_CLASS.test(word) && ['function', 'object'].includes(typeof resolve(word)))) bad.add(word);
  }
}
const foreign = [];
for (const page of PAGES) {
  for (const line of text[page].split('\n')) {
    for (const form of formsOf(line)) {
      const open = form.indexOf('(');
      const end = closing(form, open);
      const bad = new Set();
      checkParams(form.slice(open + 1, end), bad);
      const result = form.slice(end + 1).trim();
      if (result) checkType(result.replace(/^→ /, ''), bad);
      if (bad.size) foreign.push(page + ': ' + form + ' names ' + [...bad].join(', '));
    }
  }
}
assertEq(foreign, [], 'forms that name a type no script knows');

// --- Constructors the reference shows with arguments take them.
const w1 = ccui.Widget.create(), w2 = ccui.Widget.create();
const CONSTRUCTED = [
  ['cc.EventCustom', () => new cc.EventCustom('jump'), (e) => e.getEventName() === 'jump'],
  ['cc.EventFocus', () => new cc.EventFocus(w1, w2), (e) => e instanceof cc.EventFocus],
  ['cp.Body', () => new cp.Body(3, 40), (b) => b.getMass() === 3 && b.getMoment() === 40],
  ['cp.PivotJoint', () => new cp.PivotJoint(new cp.Body(1, 1), new cp.Body(1, 1), { x: 1, y: 2 }, { x: 3, y: 4 }),
   (j) => j.getAnchr2().x === 3 && j.getAnchr2().y === 4],
  ['cp.CircleShape', () => new cp.CircleShape(new cp.Body(1, 1), 5, { x: 0, y: 0 }), (s) => s.getRadius() === 5],
];
for (const [name, make, check] of CONSTRUCTED) {
  const page = name.split('.')[0] + '.md';
  assert(/^- constructor: `new [\w.]+\(\w+: /m.test(section(page, name)), name + ': the constructor shows its parameters');
  assert(check(make()), name + ' takes the arguments its constructor line names');
}

// --- The handlers a script sets on each listener: the reference lists them,
// and the engine calls each with the arguments listed (their count and
// types). [class, the handlers listed, what makes the engine call them].
const BEGAN = 0, MOVED = 1, ENDED = 2, CANCELLED = 3;
const dispatcher = cc.Director.getInstance().getEventDispatcher();
const CALLBACKS = [
  ['cc.EventListenerTouchOneByOne', ['onTouchBegan', 'onTouchMoved', 'onTouchEnded', 'onTouchCancelled'], () => {
    for (const code of [BEGAN, MOVED, ENDED]) __core4.touch(code, [[1, 5, 6]]);
    for (const code of [BEGAN, CANCELLED]) __core4.touch(code, [[2, 5, 6]]);
  }],
  ['cc.EventListenerTouchAllAtOnce', ['onTouchesBegan', 'onTouchesMoved', 'onTouchesEnded', 'onTouchesCancelled'], () => {
    for (const code of [BEGAN, MOVED, ENDED, CANCELLED]) __core4.touch(code, [[1, 5, 6], [2, 7, 8]]);
  }],
  ['cc.EventListenerMouse', ['onMouseDown', 'onMouseUp', 'onMouseMove', 'onMouseScroll'], () => {
    for (const type of [1, 2, 3, 4]) __core4.mouse(type);
  }],
  ['cc.EventListenerKeyboard', ['_onKeyPressed', '_onKeyReleased'], () => {
    __core4.key(65, true);
    __core4.key(65, false);
  }],
  ['cc.EventListenerFocus', ['onFocusChanged'], () => dispatcher.dispatchEvent(new cc.EventFocus(w1, w2))],
];
// Whether a value is of a type as the reference writes it.
function isOf(v, type) {
  return type.split(' or ').some((t) => {
    const m = /^array of (.*)$/.exec(t);
    if (m) return Array.isArray(v) && v.length > 0 && v.every((x) => isOf(x, m[1]));
    if (t === 'null') return v === null;
    if (t === 'integer') return Number.isInteger(v);
    if (['number', 'boolean', 'string', 'function'].includes(t)) return typeof v === t;
    return typeof resolve(t) === 'function' && v instanceof resolve(t);
  });
}
for (const [cls, names, drive] of CALLBACKS) {
  const lines = section('cc.md', cls).split('\n');
  const start = lines.findIndex((l) => l.startsWith('- callbacks a script sets on it'));
  assert(start > 0, cls + ' lists the handlers a script sets');
  const listed = [];
  for (const l of lines.slice(start + 1)) {
    const m = /^  - `(\w+)`: `(\([^`]*\)) → ([^`]*)`$/.exec(l);
    if (!m) break;
    listed.push({ name: m[1], params: paramsOf(m[2]).map((p) => p.replace(/^\w+: /, '')) });
  }
  assertEq(listed.map((c) => c.name), names, cls + ': the handlers listed');
  const listener = resolve(cls).create();
  const seen = new Map();
  for (const c of listed) {
    listener[c.name] = function () {
      if (!seen.has(c.name)) seen.set(c.name, [...arguments]);
      return true;  // claims a touch (onTouchBegan)
    };
  }
  __core4.addListener(listener, 1);
  drive();
  __core4.removeListener(listener);
  for (const c of listed) {
    const args = seen.get(c.name);
    assert(args, cls + '#' + c.name + ' is called');
    assertEq(args.length, c.params.length, cls + '#' + c.name + ': as many arguments as listed');
    c.params.forEach((type, i) => assert(isOf(args[i], type), cls + '#' + c.name + ': argument ' + i + ' is ' + type));
  }
}

// --- What the reference says a script passes is what works, and what it
// says fails fails with the message it quotes.
// A physics sprite takes a body's handle, not the body.
{
  const line = section('cc.md', 'cc.PhysicsSprite').split('\n').find((l) => l.includes('`_setCPBody` ('));
  const refused = /a cp\.Body itself fails with "([^"]+)"/.exec(line);
  assert(/\(bodyHandle: body handle \(the integer body\.getHandle\(\) gives/.test(line) && refused, '_setCPBody: ' + line);
  const body = new cp.Body(1, 1);
  const sprite = new cc.PhysicsSprite();
  sprite._setCPBody(body.getHandle());
  assert(sprite.getCPBody() === body, 'the sprite draws the body whose handle it was given');
  assertThrows(() => sprite._setCPBody(body), refused[1]);
}
// The classes with no constructor: what `new` throws, and where their
// objects come from instead (constructors that take arguments).
for (const name of ['cp.Shape', 'cp.Constraint', 'cp.Arbiter']) {
  const line = section('cp.md', name).split('\n').find((l) => l.startsWith('- constructor: '));
  const m = /^- constructor: none: `new ([\w.]+)\(\)` throws "([^"]+)", and given any argument "([^"]+)"; its objects come from (.*)$/.exec(line);
  assert(m && m[1] === name, name + ': ' + line);
  assertThrows(() => new (resolve(name))(), m[2]);
  assertThrows(() => new (resolve(name))(1), m[3]);
  for (const sub of [...m[4].matchAll(/`([\w.]+)`/g)].map((x) => x[1]).filter((n) => n !== 'cp.Base')) {
    assert(resolve(sub).prototype instanceof resolve(name), sub + ' is a ' + name);
    assert(/^- constructor: `new [\w.]+\(\w+: /m.test(section('cp.md', sub)), sub + ': a constructor that takes arguments');
  }
}

// Schedules: the repeat count the reference gives repeats for ever, a count
// runs that many times more than once, and an undefined count (what an
// undefined constant gives) fails with the message the reference quotes.
(async function () {
  const director = cc.Director.getInstance();
  const scene = new cc.Scene();
  director.runWithScene(scene);
  await runFrames(1);
  const scheduler = director.getScheduler();
  const FORMS = [
    ['cc.Node', 'schedule', (f, repeat) => scene.schedule(f, 0, repeat, 0)],
    ['cc.Scheduler', 'scheduleCallbackForTarget', (f, repeat) => scheduler.scheduleCallbackForTarget(scene, f, 0, repeat, 0)],
  ];
  const runs = [];
  for (const [cls, method, schedule] of FORMS) {
    const line = section('cc.md', cls).split('\n').find((l) => l.includes('`' + method + '` ('));
    const forever = /repeat: integer \([^)]*?(\d+), or the argument left out, repeats for ever; undefined fails with "([^"]+)"\)/.exec(line);
    assert(forever, cls + '#' + method + ' says which count repeats for ever: ' + line);
    for (const repeat of [2, Number(forever[1])]) {
      const run = { what: cls + '#' + method + ' with ' + repeat, repeat, count: 0 };
      runs.push(run);
      schedule(function () { run.count++; }, repeat);
    }
    assertThrows(() => schedule(function () {}, undefined), forever[2]);
  }
  // A click callback gets its sender, of the class the reference names.
  const click = /`\(callback: function \(sender: ([\w.]+)\)\) → undefined`/.exec(
    section('ccui.md', 'ccui.Widget').split('\n').find((l) => l.includes('`addClickEventListener` (')));
  assert(click, 'addClickEventListener names what its callback gets');
  const button = ccui.Button.create();
  button.setContentSize({ width: 100, height: 100 });
  button.setPosition(200, 200);
  scene.addChild(button);
  let sender = null;
  button.addClickEventListener(function (s) { sender = s; });
  await runFrames(12);
  const H = director.getWinSize().height;
  __core4.touch(0, [[9, 200, H - 200]]);
  __core4.touch(2, [[9, 200, H - 200]]);
  assert(sender === button && sender instanceof resolve(click[1]), 'the click callback got its button as a ' + click[1]);
  for (const run of runs)
    assert(run.repeat === 2 ? run.count === 3 : run.count >= 10, run.what + ' ran ' + run.count + ' times');

  // --- The objects a table view is handed: the reference lists the methods
  // of its data source and of its delegate, and the table calls each with
  // the arguments listed (their count and types), and uses what they return.
  const tableLines = section('cc.md', 'cc.TableView').split('\n');
  const handed = (method) => {
    const start = tableLines.findIndex((l) => l.startsWith('- methods of the object given to `' + method + '`'));
    assert(start > 0, 'cc.TableView lists the methods of the object given to ' + method);
    const out = [];
    for (const l of tableLines.slice(start + 1)) {
      const m = /^  - `(\w+)`: `(\([^`]*?\)) → ([^`]*)`$/.exec(l);
      if (!m) break;
      out.push({ name: m[1], params: paramsOf(m[2]).map((p) => p.replace(/^\w+: /, '')) });
    }
    return out;
  };
  const sourceFns = handed('setDataSource'), delegateFns = handed('setDelegate');
  assertEq(sourceFns.map((c) => c.name), ['numberOfCellsInTableView', 'tableCellAtIndex', 'tableCellSizeForIndex', 'cellSizeForTable']);
  assertEq(delegateFns.map((c) => c.name), ['scrollViewDidScroll', 'scrollViewDidZoom', 'tableCellTouched', 'tableCellHighlight',
                                            'tableCellUnhighlight', 'tableCellWillRecycle']);
  const seen = new Map();
  const recorder = (answers) => {
    const o = {};
    for (const [name, answer] of Object.entries(answers))
      o[name] = function () { if (!seen.has(name)) seen.set(name, [...arguments]); return answer.apply(this, arguments); };
    return o;
  };
  const cell = (t) => t.dequeueCell() || new cc.TableViewCell();
  const row = () => ({ width: 100, height: 20 });
  const table = cc.TableView.create(recorder({ numberOfCellsInTableView: () => 50, tableCellAtIndex: cell,
                                               tableCellSizeForIndex: row }), { width: 100, height: 100 });
  cc.TableView.create(recorder({ numberOfCellsInTableView: () => 50, tableCellAtIndex: cell, cellSizeForTable: row }),
                      { width: 100, height: 100 });
  const none = () => undefined;
  table.setDelegate(recorder(Object.fromEntries(delegateFns.map((c) => [c.name, none]))));
  table.setVerticalFillOrder(cc.TABLEVIEW_FILL_TOPDOWN);
  table.setMaxScale(2);
  scene.addChild(table);
  await runFrames(1);
  assertEq(table.getContainer().getContentSize().height, 1000, 'the count and the sizes were used');
  const top = director.getWinSize().height - 90;  // the top row, from the window's top
  __core4.touch(0, [[7, 50, top]]);
  __core4.touch(2, [[7, 50, top]]);
  table.setZoomScale(1.5);
  table.setZoomScale(1);
  table.setContentOffset({ x: 0, y: 0 });  // the far end: the first rows are recycled
  for (const c of sourceFns.concat(delegateFns)) {
    const args = seen.get(c.name);
    assert(args, 'cc.TableView calls ' + c.name);
    assertEq(args.length, c.params.length, c.name + ': as many arguments as listed');
    c.params.forEach((type, i) => assert(isOf(args[i], type), c.name + ': argument ' + i + ' is ' + type));
  }
  assertEq(__test.takeReportedErrors(), []);
})();
