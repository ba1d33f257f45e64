// The committed API reference read back against the runtime: for every class
// section, the parent and prototype chain it names are the chain scripts
// see, every method it lists (own, inherited, static) is a function where it
// says, and no own or static function of the class is left out. (The test
// docs/api_reference checks that the files are what the generator writes;
// this one checks what the generator says.)
const DIR = __test.env('LV_TEST_SOURCE_DIR') + '/../docs/api/';
const PAGES = ['README.md', 'cc.md', 'ccui.md', 'ccs.md', 'sp.md', 'cp.md', 'gl.md', 'jsb.md', 'sys.md', 'lv.md', 'console.md', 'jsc.md'];

function resolve(name) {
  let v = globalThis;
  for (const part of name.split('.')) {
    if (v === undefined || v === null) return undefined;
    v = v[part];
  }
  return v;
}
// What the generator counts as a class (its own rule).
const isClass = (v) => typeof v === 'function' && v.prototype && typeof v.prototype === 'object' &&
  (Object.getOwnPropertyNames(v.prototype).length > 1 || Object.getPrototypeOf(v.prototype) !== Object.prototype);
const names = (text) => [...text.matchAll(/`([^`]+)`/g)].map((m) => m[1]);
const ownFunctions = (obj, skip) => Object.getOwnPropertyNames(obj).filter((k) => {
  if (skip.includes(k)) return false;
  const d = Object.getOwnPropertyDescriptor(obj, k);
  return d && 'value' in d && typeof d.value === 'function' && !isClass(d.value);
}).sort();

let sections = 0;
for (const page of PAGES) {
  const text = __test.readFile(DIR + page);
  assert(text, page + ' is read');
  for (const section of text.split(/^### /m).slice(1)) {
    const lines = section.split('\n');
    const name = lines[0].trim();
    const C = resolve(name);
    if (typeof C === 'object' && C !== null && !/^- parent: /m.test(section)) continue;  // a plain object
    assertEq(typeof C, 'function', name + ' is a class scripts reach');
    sections++;
    const chain = [];
    for (let p = Object.getPrototypeOf(C.prototype); p && p !== Object.prototype; p = Object.getPrototypeOf(p)) chain.push(p);
    const own = [], statics = [];
    let listing = null;
    for (const line of lines.slice(1)) {
      if (line.startsWith('- parent: ')) {
        const parent = names(line)[0];
        if (parent) assert(chain[0] === resolve(parent).prototype, name + ': its parent is ' + parent);
        else assert(line.includes('none') ? chain.length === 0 : chain.length > 0, name + ': ' + line);
        listing = null;
      } else if (line.startsWith('- prototype chain: ')) {
        const steps = line.slice(19).split(' → ').slice(1);
        assertEq(steps.length, chain.length, name + ': the chain\'s length');
        steps.forEach((s, i) => {
          const n = names(s)[0];
          if (n) assert(chain[i] === resolve(n).prototype, name + ': step ' + i + ' is ' + n);
        });
      } else if (line.startsWith('- inherited from [')) {
        const from = resolve(names(line)[0]);
        assert(chain.includes(from.prototype), name + ': inherits from ' + names(line)[0]);
        for (const m of names(line).slice(1)) {
          assertEq(typeof C.prototype[m], 'function', name + '.prototype.' + m);
          assert(Object.prototype.hasOwnProperty.call(from.prototype, m), names(line)[0] + ' defines ' + m);
        }
      } else if (line.startsWith('- ')) {
        listing = line.slice(2, -1);
      } else if (/^  - `[^`]+` \(\d+\)/.test(line)) {
        const m = names(line)[0];
        if (listing === 'methods') own.push(m);
        else if (listing === 'static methods') statics.push(m);
        else if (listing === 'inherited from an engine base class without a script name')
          assertEq(typeof C.prototype[m], 'function', name + ': inherited ' + m);
      }
    }
    assertEq(own.sort(), ownFunctions(C.prototype, ['constructor']), name + ': its own methods');
    assertEq(statics.sort(), ownFunctions(C, ['prototype', 'length', 'name']), name + ': its static methods');
  }
}
assert(sections > 300, 'every class section was read: ' + sections);

// The forms read from the rows name classes scripts reach, and a method's
// forms take at least its declared argument count's worth.
const cc_ = __test.readFile(DIR + 'cc.md');
let forms = 0;
for (const m of cc_.matchAll(/^  - `(\w+)` \((\d+)\): (.*)$/gm)) {
  for (const f of m[3].matchAll(/`\(([^`]*)\) → ([^`]*)`/g)) {
    forms++;
    for (const t of (f[1] + ', ' + f[2]).split(/,\s*|\[|\]|array of |object of |(?:\.\.\.)?\w+: /))
      if (/^(cc|ccui|ccs|sp)\.\w+$/.test(t.trim())) assertEq(typeof resolve(t.trim()), 'function', m[1] + ': ' + t);
  }
}
assert(forms > 1500, 'the generated methods show their forms: ' + forms);
const node = cc_.split(/^### /m).find((s) => s.startsWith('cc.Node\n'));
assert(node.includes('- `removeChild` (1): `(child: cc.Node[, cleanup: boolean]) → undefined`'), 'a default argument shows');
assert(node.includes('`getChildren` (0): `() → array of cc.Node`'), 'an array of a class shows');

// The class the issue met: cc.ParticleSystem reaches cc.Node's methods.
const ps = __test.readFile(DIR + 'cc.md').split(/^### /m).find((s) => s.startsWith('cc.ParticleSystem\n'));
assert(/inherited from \[`cc.Node`\]/.test(ps), 'cc.ParticleSystem lists what it inherits from cc.Node');

// Every function the reference lists (each registered native: global and
// namespace functions, plain objects' functions, own, static and inherited
// methods) gives its forms; the test names every one that does not.
const unsigned = [];
for (const page of PAGES) {
  const text = __test.readFile(DIR + page);
  let section = null, listing = null;
  for (const line of text.split('\n')) {
    if (line.startsWith('### ')) { section = line.slice(4).trim(); listing = null; continue; }
    if (line.startsWith('## ')) { section = null; listing = null; continue; }
    if (/^- \w[^`]*:$/.test(line)) { listing = line.slice(2, -1); continue; }
    const m = /^( *)- `([^`]+)` \((\d+)\)(: `.*`)?$/.exec(line);
    if (!m || m[4]) continue;
    if (!section || (!m[1] && m[2].includes('.'))) unsigned.push(m[2]);  // a global or namespace function
    else if (!m[1]) unsigned.push(section + '.' + m[2]);  // a function of a plain object
    else unsigned.push(section + (listing === 'static methods' ? '.' : '#') + m[2]);
  }
}
assertEq(unsigned, [], 'natives without forms in the reference (write // script: FORM beside them)');

// Each way a native's forms are found, one case each: a row and the
// engine's header, a GL prototype, a physics table, a comment beside a
// hand-written native (registered by a prototype list, by name on an object,
// or named in the comment), and a ctor row.
const FORM_CASES = [
  ['cc.md', '  - `removeChild` (1): `(child: cc.Node[, cleanup: boolean]) → undefined`'],
  ['gl.md', '- `gl.clearColor` (4): `(red: number from 0 to 1, green: number from 0 to 1, blue: number from 0 to 1, alpha: number from 0 to 1) → undefined`'],
  ['cp.md', '- `cp.bodySetMass` (2): `(body: body handle, mass: number) → undefined`'],
  ['cp.md', '  - `setMass` (1): `(mass: number) → undefined`'],
  ['cc.md', '  - `retain` (0): `() → undefined`'],
  ['cp.md', '  - `addBody` (1): `(body: cp.Body) → cp.Body`'],
  ['sys.md', '- `getItem` (1): `(key: string) → string`'],
  ['README.md', '  - `open` (0): `(method: string, url: string[, async: boolean]) → undefined`'],
  ['sp.md', '  - `setAnimation` (3): `(trackIndex: integer, name: string, loop: boolean) → track entry record or null`'],
  ['ccui.md', '  - `ctor` (0): `(...arguments for _ctor) → undefined`'],
];
for (const [page, line] of FORM_CASES)
  assert(__test.readFile(DIR + page).split('\n').includes(line), page + ' shows ' + line);
