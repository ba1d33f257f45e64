// The committed API reference names what a script passes and what it sets:
// every parameter of every form has its name (a sample across the modules
// is checked word for word), constructors that take arguments show them and
// take them, and the listeners list the handlers a script sets on them,
// each of which the engine calls with the arguments the reference gives.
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
  ['cc.md', 'cc.Node', 'schedule', '(callback: function[, interval: number[, repeat: integer[, delay: number]]]) → undefined'],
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
  ['cc.md', 'cc.TableView', 'create', '(dataSource: object, size: size {width, height}[, container: cc.Node]) → cc.TableView or null'],
  ['README.md', 'XMLHttpRequest', 'open', '(method: string, url: string[, async: boolean]) → undefined'],
  ['README.md', 'WebSocket', 'constructor', 'new WebSocket(url: string[, protocols: string or array of string])'],
  ['README.md', 'SocketIO', 'on', '(eventName: string, callback: function) → SocketIO'],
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
assertEq(__test.takeReportedErrors(), []);
