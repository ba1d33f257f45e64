// Writes the script API reference (docs/api/*.md) from the live global
// object after every binding module is registered, run by the script test
// runner (scripts/api-reference.sh). Everything is sorted and no address or
// run-dependent value is written, so the output changes only when the API
// does; the test docs/api_reference fails when the committed files differ.
const OUT = __test.env('LV_API_OUT');
assert(OUT, 'LV_API_OUT names the output directory');

// The namespaces the bindings define, and the global classes and functions.
const NAMESPACES = ['cc', 'ccui', 'ccs', 'sp', 'cp', 'gl', 'jsb', 'sys', 'lv', 'console', '__jsc__'];
const GLOBAL_CLASSES = ['XMLHttpRequest', 'WebSocket', 'SocketIO'];
const GLOBAL_FUNCTIONS = ['require', 'log', 'executeScript', 'forceGC', '__getPlatform', '__getOS',
                          '__getVersion', '__restartVM', '__cleanScript'];

// Argument and result types from the natives' rows (docs/tools/signatures.js).
const SOURCE = __test.env('LV_API_SOURCE');
const FILES = SOURCE ? (__test.readFile(__test.env('LV_API_FILES')) || '').split('\n').filter(Boolean) : [];
let SIGNATURES = new Map();
if (SOURCE) {
  require(SOURCE + '/docs/tools/signatures.js');
  SIGNATURES = signaturesFrom(SOURCE, FILES);
}
const formsOf = (key) => (SIGNATURES.has(key) ? ': ' + SIGNATURES.get(key).map((f) => code(f)).join(' or ') : '');

const byName = (a, b) => (a < b ? -1 : a > b ? 1 : 0);
const isClass = (v) => typeof v === 'function' && v.prototype && typeof v.prototype === 'object' &&
  (Object.getOwnPropertyNames(v.prototype).length > 1 || Object.getPrototypeOf(v.prototype) !== Object.prototype);

// Every class by its prototype, to name parent classes.
const classOfProto = new Map();
function collect(nsName, ns) {
  for (const key of Object.getOwnPropertyNames(ns).sort(byName)) {
    const d = Object.getOwnPropertyDescriptor(ns, key);
    if (d && 'value' in d && isClass(d.value) && !classOfProto.has(d.value.prototype))
      classOfProto.set(d.value.prototype, (nsName ? nsName + '.' : '') + key);
  }
}
for (const ns of NAMESPACES) if (globalThis[ns]) collect(ns, globalThis[ns]);
for (const c of GLOBAL_CLASSES) if (globalThis[c]) classOfProto.set(globalThis[c].prototype, c);

function describeValue(v) {
  if (typeof v === 'number' || typeof v === 'boolean') return String(v);
  if (typeof v === 'string') return JSON.stringify(v.length > 40 ? v.slice(0, 40) + '...' : v);
  if (v === null) return 'null';
  if (v === undefined) return 'undefined';
  if (Array.isArray(v)) return 'array';
  return typeof v;
}
const code = (s) => '`' + s + '`';

// The members of an object, split into functions (name and declared
// argument count) and other properties (name and a short description).
function members(obj, skip) {
  const fns = [], props = [];
  for (const key of Object.getOwnPropertyNames(obj).sort(byName)) {
    if (skip.includes(key)) continue;
    const d = Object.getOwnPropertyDescriptor(obj, key);
    if (!d) continue;
    if ('value' in d && typeof d.value === 'function' && !isClass(d.value)) fns.push([key, d.value.length]);
    else if ('value' in d && !isClass(d.value)) props.push([key, describeValue(d.value)]);
    else if (d.get || d.set) props.push([key, (d.get ? 'get' : '') + (d.get && d.set ? '/' : '') + (d.set ? 'set' : '')]);
  }
  return { fns, props };
}

// The page and anchor of a named class's section (GitHub's heading anchors).
function anchorOf(name) {
  const ns = name.includes('.') ? name.slice(0, name.indexOf('.')) : null;
  const file = ns === null ? 'README.md' : (ns === '__jsc__' ? 'jsc' : ns) + '.md';
  return file + '#' + name.toLowerCase().replace(/[^a-z0-9_ -]/g, '').replace(/ /g, '-');
}
const link = (name) => '[' + code(name) + '](' + anchorOf(name) + ')';

// The prototype chain as scripts see it, from the class's parent up to (not
// including) Object.prototype: named classes, and engine base classes that
// have no script name of their own (their methods are listed where they are
// reached, since no section of theirs exists).
function chainOf(C) {
  const chain = [];
  for (let p = Object.getPrototypeOf(C.prototype); p && p !== Object.prototype; p = Object.getPrototypeOf(p))
    chain.push({ proto: p, name: classOfProto.get(p) || null });
  return chain;
}

// A constructor that makes an empty object whatever it is given: where its
// arguments go instead.
function ignoredArgumentsNote(name, C) {
  if (!__test.constructorIgnoresArguments(C)) return [];
  const instead = Object.prototype.hasOwnProperty.call(C, 'create')
    ? 'pass them to ' + code(name + '.create(...)') : 'set the object up through its methods';
  return ['  - makes an empty object: its arguments reach only a script\'s `_ctor`; ' + instead];
}

function classSection(name, C) {
  const lines = ['### ' + name, ''];
  const chain = chainOf(C);
  const parent = chain.length ? chain[0] : null;
  lines.push('- parent: ' + (parent ? (parent.name ? link(parent.name) : 'an engine base class without a script name') : 'none'));
  if (chain.length > 1)
    lines.push('- prototype chain: ' + [code(name)].concat(chain.map((c) => (c.name ? link(c.name) : '(unnamed engine base)'))).join(' → '));
  // A constructor that takes arguments shows them; the others make the
  // engine object and hand their arguments to the script's _ctor.
  const made = SIGNATURES.has('new ' + name)
    ? SIGNATURES.get('new ' + name).map((f) => code('new ' + name + f.replace(/ → .*$/, ''))).join(' or ')
    : code('new ' + name + '(...)');
  const refused = SIGNATURES.noConstructor && SIGNATURES.noConstructor.get(name);
  if (refused) {
    // Where its objects come from instead: its subclasses' constructors,
    // results, and a handle's wrapper.
    const subclasses = [...classOfProto].filter(([p, n]) => Object.getPrototypeOf(p) === C.prototype &&
                                                           !SIGNATURES.noConstructor.has(n)).map(([, n]) => n).sort(byName);
    lines.push('- constructor: none: ' + code('new ' + name + '()') + ' throws "' + refused.without + '", and given any argument "' +
               refused.withArguments + '"; its objects come from ' +
               (subclasses.length ? 'the constructors of ' + subclasses.map(link).join(', ') + ' and from ' : '') +
               'results (the constructor of ' + link('cp.Base') + ' wraps a handle in an object that has only its methods), ' +
               'declared arguments: ' + C.length);
  } else {
    lines.push('- constructor: ' + made + ', declared arguments: ' + C.length);
  }
  lines.push(...ignoredArgumentsNote(name, C));
  const inst = members(C.prototype, ['constructor']);
  const stat = members(C, ['prototype', 'length', 'name']);
  const list = (title, rows, fmt) => {
    if (!rows.length) return;
    lines.push('- ' + title + ':');
    for (const r of rows) lines.push('  - ' + fmt(r));
  };
  list('methods', inst.fns, ([k, n]) => code(k) + ' (' + n + ')' + formsOf(name + '#' + k));
  list('properties', inst.props, ([k, v]) => code(k) + ' (' + v + ')');
  list('callbacks a script sets on it (the engine calls them by name)', (SIGNATURES.callbacks && SIGNATURES.callbacks.get(name)) || [],
       ([k, f]) => code(k) + ': ' + code(f));
  // The objects a script hands to its methods, and the methods of theirs
  // the engine calls by name.
  const handed = (SIGNATURES.objectMethods && SIGNATURES.objectMethods.get(name)) || new Map();
  for (const [method, rows] of handed)
    list('methods of the object given to ' + code(method) + ' (the engine calls those it has by name)', rows,
         ([k, f]) => code(k) + ': ' + code(f));
  // What the instances reach up the chain, by the class that defines it; a
  // name defined lower down hides the same name above it.
  const seen = new Set(inst.fns.map(([k]) => k).concat(inst.props.map(([k]) => k)));
  for (const c of chain) {
    const m = members(c.proto, ['constructor', '__nativeObj']);
    const fresh = m.fns.filter(([k]) => !seen.has(k));
    m.fns.forEach(([k]) => seen.add(k));
    m.props.forEach(([k]) => seen.add(k));
    if (!fresh.length) continue;
    if (c.name) {
      lines.push('- inherited from ' + link(c.name) + ': ' + fresh.map(([k]) => code(k)).join(', '));
    } else {
      lines.push('- inherited from an engine base class without a script name:');
      // Its rows are filed under the script name it was registered with.
      const ctorName = c.proto.constructor && c.proto.constructor.name;
      const key = (k) => ['cc', 'ccui', 'ccs', 'sp'].map((ns) => ns + '.' + ctorName + '#' + k).find((x) => SIGNATURES.has(x));
      for (const [k, n] of fresh) lines.push('  - ' + code(k) + ' (' + n + ')' + (key(k) ? formsOf(key(k)) : ''));
    }
  }
  list('static methods', stat.fns, ([k, n]) => code(k) + ' (' + n + ')' + formsOf(name + '.' + k));
  list('static properties', stat.props, ([k, v]) => code(k) + ' = ' + v);
  lines.push('');
  return lines;
}

function namespacePage(nsName, ns) {
  const lines = ['# ' + code(nsName), '',
                 'Generated from the registered bindings by docs/tools/api_reference.js; do not edit.', ''];
  const classes = Object.getOwnPropertyNames(ns).sort(byName).filter((k) => {
    const d = Object.getOwnPropertyDescriptor(ns, k);
    return d && 'value' in d && isClass(d.value);
  });
  const own = members(ns, classes);
  if (own.fns.length) {
    lines.push('## Functions', '');
    for (const [k, n] of own.fns) lines.push('- ' + code(nsName + '.' + k) + ' (' + n + ')' + formsOf(nsName + '.' + k));
    lines.push('');
  }
  if (own.props.length) {
    lines.push('## Properties', '');
    for (const [k, v] of own.props) lines.push('- ' + code(nsName + '.' + k) + ' = ' + v);
    lines.push('');
  }
  // Plain objects of the namespace (sys.localStorage, cc.KEY, ...): their
  // own functions and properties, one level down.
  const objects = own.props.filter(([k, v]) => v === 'object').map(([k]) => k);
  if (objects.length) {
    lines.push('## Objects', '');
    for (const k of objects) {
      const d = Object.getOwnPropertyDescriptor(ns, k);
      if (!d || !('value' in d) || !d.value) continue;
      const m = members(d.value, []);
      lines.push('### ' + nsName + '.' + k, '');
      const objectForms = (f) => formsOf(nsName + '.' + k + '.' + f) || formsOf(nsName + '.' + k + '#' + f);
      for (const [f, n] of m.fns) lines.push('- ' + code(f) + ' (' + n + ')' + objectForms(f));
      for (const [f, v] of m.props) lines.push('- ' + code(f) + ' = ' + v);
      lines.push('');
    }
  }
  if (classes.length) {
    lines.push('## Classes', '');
    for (const k of classes) lines.push(...classSection(nsName + '.' + k, ns[k]));
  }
  return lines.join('\n');
}

// An engine enumeration's rows for a table of codes: its names and values
// as its header declares them.
function fromEngine(name) {
  const values = SIGNATURES.enumerators ? SIGNATURES.enumerators(name) : null;
  assert(values, 'the engine declares the enumeration ' + name);
  return values.map(([k, v]) => [k, String(v)]);
}

// The numbers scripts pass or get that have no script name: the engine
// hands them over as plain integers.
const CODES = [
  ['Key codes (`_onKeyPressed(keyCode)`, `_onKeyReleased(keyCode)`, `cc.EventKeyboard`): the web\'s `keyCode` values', [
    ['A to Z', '65 to 90'], ['0 to 9', '48 to 57'], ['space', '32'], ['enter, keypad enter', '13'], ['escape', '27'],
    ['backspace', '8'], ['tab', '9'], ['shift', '16'], ['control', '17'], ['alt', '18'],
    ['left, up, right, down', '37, 38, 39, 40'], ['page up, page down, end, home', '33, 34, 35, 36'],
    ['insert, delete', '45, 46'], ['F1 to F24', '112 to 135'], ['keypad 0 to 9', '96 to 105'],
    ['keypad * + - . /', '106, 107, 109, 110, 111'], ['keypad =', '187'],
    ['; = , - . / and the grave accent', '186, 187, 188, 189, 190, 191, 192'], ['[ \\ ] \'', '219, 220, 221, 222'],
    ['the key beside left shift (ISO keyboards)', '226'], ['caps lock, num lock, scroll lock', '20, 144, 145'],
    ['print screen, pause', '44, 19'], ['left super, right super, menu', '91, 92, 93'],
    ['any other key (one the browser has no code for)', '0']]],
  ['ccui touch event types (`addTouchEventListener(function (sender, type) {...})`)', fromEngine('ui::TouchEventType')],
  ['Studio movement event types (`setMovementEventCallFunc(function (armature, type, id) {...})`)',
   fromEngine('MovementEventType')],
  ['WebSocket and XMLHttpRequest ready states (`readyState`)', [
    ['WebSocket: connecting, open, closing, closed', '0, 1, 2, 3'],
    ['XMLHttpRequest: unsent, opened, headers received, loading, done', '0, 1, 2, 3, 4'],
    ['XMLHttpRequest `status` of a request that got no answer', '0']]],
];

const index = ['# Script API reference', '',
               'Generated from the registered bindings by docs/tools/api_reference.js; do not edit.',
               'Counts in parentheses are the declared argument counts (`length`). Every function then',
               'shows its forms, read from its row or from the comment beside its hand-written native:',
               'each argument as `name: type` (the name the engine\'s declaration gives it, the type in',
               'script terms), `[...]` for arguments that may be left out, and the result after the',
               'arrow. A constructor that takes arguments shows them the same way. A class whose',
               'objects the engine calls back lists the handlers a script sets on them, with the',
               'arguments each is called with. An integer that stands for one of the engine\'s',
               'enumerations lists its values and their names beside it, as the engine declares them:',
               '`type: integer (0 NONE, 1 SOLID, 2 GRADIENT)` (the names some of them have on',
               'their classes, as `ccui.Layout.BG_COLOR_SOLID`, are under "Enumerations" below).',
               'A colour is `{r, g, b}` or `{r, g, b, a}`, its components whole numbers from 0 to 255,',
               'also where the engine keeps fractions; a parameter shown as `colour {r, g, b, a}` takes',
               'four, and a missing `a` counts as 0: that colour is transparent and draws nothing (give',
               '`a: 255` for an opaque one); a `colour {r, g, b}` has no alpha. A component taken as a',
               'plain number, shown as `number from 0 to 1` (`cc.RenderTexture`\'s `beginWithClear`),',
               'is a fraction (a value above 1, such as 255, counts as 1). A parameter of type',
               '`no script value` takes an engine structure no script value converts to: a call in that',
               'form is refused; a result that is such a structure comes out as `null`. A callback',
               'parameter shows the function a script passes with the arguments the engine calls it',
               'with: `callback: function (sender: ccui.Widget)` (a sender is the object the callback',
               'was given to), and what it returns, when that counts, after an arrow. An `engine object`',
               'is an object of any class of `cc`, `ccui`, `ccs` or `sp`. The physics functions on `cp`',
               'take and give handles (`body handle`, `shape handle`, `constraint handle`, `space handle`,',
               '`arbiter handle`, or a `handle` of any of these kinds): integers standing for the physics',
               'objects, which a `cp` object\'s `getHandle()` gives; the `cp` objects\' methods take the',
               'objects themselves (`cp.Body`), and the constructor of `cp.Base` wraps a handle in an object. See',
               '[the guide](../guide.md) for the conventions. Each class lists its own methods, then',
               'what it inherits, by the class that defines it (linked), along its prototype chain.', '',
               '## Namespaces', ''];
for (const ns of NAMESPACES) {
  if (!globalThis[ns]) continue;
  const file = (ns === '__jsc__' ? 'jsc' : ns) + '.md';
  const n = Object.getOwnPropertyNames(globalThis[ns]).length;
  index.push('- [' + code(ns) + '](' + file + '): ' + n + ' names');
  __test.writeFile(OUT + '/' + file, namespacePage(ns, globalThis[ns]) + '\n');
}
index.push('', '## Global functions', '');
for (const f of GLOBAL_FUNCTIONS)
  if (typeof globalThis[f] === 'function') index.push('- ' + code(f) + ' (' + globalThis[f].length + ')' + formsOf(f));
index.push('', '## Codes', '');
for (const [title, rows] of CODES) {
  index.push(title + ':', '', '| name | code |', '|---|---|');
  for (const [k, v] of rows) index.push('| ' + k + ' | ' + v + ' |');
  index.push('');
}
// Every enumeration the forms above name, with the script names of those
// that have them (defined on their classes from the same enumerations).
const ENUM_NAMES = SIGNATURES.enumNames || [];
if (SIGNATURES.enums && SIGNATURES.enums.size) {
  index.push('## Enumerations', '', 'The engine\'s enumerations the forms above name, with their values as its headers',
             'declare them; the script names of a value, where it has one, follow it. Two enumerations of the same',
             'name number apart: the directions of the extension\'s `cc.ScrollView` and `cc.TableView`',
             '(`extension::ScrollView::Direction`, from -1, `cc.SCROLLVIEW_DIRECTION_*`) and those of ccui\'s scroll,',
             'list and page views (`ui::ScrollView::Direction`, from 0, `ccui.ScrollView.DIR_*`): give each kind its own.', '',
             '| enumeration | values |', '|---|---|');
  for (const name of [...SIGNATURES.enums.keys()].sort(byName)) {
    // As beside the parameters: names that share a value together.
    const byValue = new Map();
    for (const [k, v] of SIGNATURES.enums.get(name).values) {
      if (!byValue.has(v)) byValue.set(v, []);
      byValue.get(v).push(k);
    }
    const rows = [...byValue].map(([v, ks]) => {
      const named = ENUM_NAMES.filter((n) => n.enumeration === name && ks.includes(n.enumerator)).map((n) => code(n.script));
      return v + ' ' + ks.join(' or ') + (named.length ? ' (' + named.join(', ') + ')' : '');
    });
    index.push('| ' + code(name) + ' | ' + rows.join(', ') + ' |');
  }
  index.push('');
}
index.push('## Global classes', '');
for (const c of GLOBAL_CLASSES) if (globalThis[c]) index.push(...classSection(c, globalThis[c]));
__test.writeFile(OUT + '/README.md', index.join('\n') + '\n');
