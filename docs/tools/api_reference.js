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

function classSection(name, C) {
  const lines = ['### ' + name, ''];
  const parent = classOfProto.get(Object.getPrototypeOf(C.prototype));
  lines.push('- parent: ' + (parent ? code(parent) : 'none'));
  lines.push('- constructor: ' + code('new ' + name + '(...)') + ', declared arguments: ' + C.length);
  const inst = members(C.prototype, ['constructor']);
  const stat = members(C, ['prototype', 'length', 'name']);
  const list = (title, rows, fmt) => {
    if (!rows.length) return;
    lines.push('- ' + title + ':');
    for (const r of rows) lines.push('  - ' + fmt(r));
  };
  list('methods', inst.fns, ([k, n]) => code(k) + ' (' + n + ')');
  list('properties', inst.props, ([k, v]) => code(k) + ' (' + v + ')');
  list('static methods', stat.fns, ([k, n]) => code(k) + ' (' + n + ')');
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
    for (const [k, n] of own.fns) lines.push('- ' + code(nsName + '.' + k) + ' (' + n + ')');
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
      for (const [f, n] of m.fns) lines.push('- ' + code(f) + ' (' + n + ')');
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

const index = ['# Script API reference', '',
               'Generated from the registered bindings by docs/tools/api_reference.js; do not edit.',
               'Counts in parentheses are the declared argument counts (`length`); see',
               '[the guide](../guide.md) for the conventions.', '', '## Namespaces', ''];
for (const ns of NAMESPACES) {
  if (!globalThis[ns]) continue;
  const file = (ns === '__jsc__' ? 'jsc' : ns) + '.md';
  const n = Object.getOwnPropertyNames(globalThis[ns]).length;
  index.push('- [' + code(ns) + '](' + file + '): ' + n + ' names');
  __test.writeFile(OUT + '/' + file, namespacePage(ns, globalThis[ns]) + '\n');
}
index.push('', '## Global functions', '');
for (const f of GLOBAL_FUNCTIONS)
  if (typeof globalThis[f] === 'function') index.push('- ' + code(f) + ' (' + globalThis[f].length + ')');
index.push('', '## Global classes', '');
for (const c of GLOBAL_CLASSES) if (globalThis[c]) index.push(...classSection(c, globalThis[c]));
__test.writeFile(OUT + '/README.md', index.join('\n') + '\n');
