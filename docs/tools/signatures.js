// The argument and result types of the generated natives, in script terms,
// read from their rows: the method tables (*.inc) name each script method's
// native, the native's row (LV_NATIVE in bindings/) names the engine function
// and its defaults, and the engine's header gives that function's parameter
// and result types. Loaded by api_reference.js; `signaturesFrom(root, files)`
// gives a map from "cc.Node#addChild" (instance) or "cc.Node.create"
// (static) to the forms, each like "(cc.Node, integer[, integer]) → undefined".
// A native whose row is hand-written has none here.

// The type of a parameter no script value converts to (a call in that form
// is refused).
const NO_SCRIPT_VALUE = 'no script value';

const MODULE_NAMESPACE = { core: 'cc', extension: 'cc', builder: 'cc', ui: 'ccui', studio: 'ccs', spine: 'sp' };

const VALUE_TYPES = {
  bool: 'boolean', float: 'number', double: 'number', GLfloat: 'number',
  int: 'integer', short: 'integer', char: 'integer', long: 'integer', ssize_t: 'integer', size_t: 'integer',
  'unsigned int': 'integer', unsigned: 'integer', 'unsigned short': 'integer', 'unsigned char': 'integer',
  GLubyte: 'integer', GLuint: 'integer', GLenum: 'integer', GLint: 'integer', uint32_t: 'integer',
  GLsizei: 'integer', GLbitfield: 'integer', GLshort: 'integer', GLbyte: 'integer', GLushort: 'integer',
  GLintptr: 'integer', GLsizeiptr: 'integer', GLboolean: 'boolean', GLclampf: 'number',
  BufferView: 'typed array or DataView', BufferSource: 'typed array or DataView or ArrayBuffer',
  Float32Data: 'Float32Array', 'TypedData<E>': 'typed array',
  Checked: 'undefined', 'GLchar*': 'string', TMXTileFlags: 'integer',
  int32_t: 'integer', int64_t: 'integer', uint8_t: 'integer', uint16_t: 'integer',
  'std::string': 'string', 'char*': 'string', string: 'string',
  Vec2: 'point {x, y}', Point: 'point {x, y}', Vec3: 'point {x, y, z}', Size: 'size {width, height}',
  Rect: 'rect {x, y, width, height}', Color3B: 'colour {r, g, b}', Color4B: 'colour {r, g, b, a}',
  Color4F: 'colour {r, g, b, a}', BlendFunc: 'blend {src, dst}',
  AffineTransform: 'transform {a, b, c, d, tx, ty}', Mat4: 'transform {a, b, c, d, tx, ty}',
  FontDefinition: 'font definition {fontName, fontSize, ...}', Value: 'any value', ValueMap: 'object',
  ValueMapIntKey: 'object', ValueVector: 'array', TTFConfig: 'TTF description {fontFilePath, fontSize, ...}',
  _ttfConfig: 'TTF description {fontFilePath, fontSize, ...}', Acceleration: 'acceleration {x, y, z, timestamp}',
  void: 'undefined',
};

// The text of a call's arguments from `open` (just after a "("), with nested
// brackets, up to its closing ")".
function balanced(text, open) {
  let depth = 1;
  for (let i = open; i < text.length; i++) {
    const ch = text[i];
    if (ch === '(' || ch === '<' && /[\w:]$/.test(text.slice(0, i))) depth++;
    else if (ch === ')' || ch === '>' && text[i - 1] !== '-') depth--;
    if (depth === 0) return text.slice(open, i);
  }
  return null;
}
// Splits at commas outside brackets.
function splitTop(text) {
  const parts = [];
  let depth = 0, start = 0;
  for (let i = 0; i < text.length; i++) {
    const ch = text[i];
    if (ch === '(' || ch === '<' || ch === '{' || ch === '[') depth++;
    else if (ch === ')' || ch === '>' || ch === '}' || ch === ']') depth--;
    else if (ch === ',' && depth === 0) { parts.push(text.slice(start, i)); start = i + 1; }
  }
  if (text.slice(start).trim()) parts.push(text.slice(start));
  return parts.map((p) => p.trim()).filter((p) => p.length);
}

// A declaration's parameters, each its type and its name (null where the
// type stands alone: `int`, `const Size&`, `unsigned int`); a default value
// is left out.
const TYPE_WORDS = /^(int|float|bool|double|char|long|short|unsigned|signed|void)$/;
function paramsOf(params) {
  return splitTop(params).filter((p) => p !== 'void').map((p) => {
    const t = p.replace(/=[\s\S]*$/, '').trim();
    if (!/[\s*&]/.test(t.replace(/^const\s+/, '').replace(/<.*>/, ''))) return { type: t, name: null };
    const m = /^([\s\S]*?[\s*&])\s*(\w+)\s*$/.exec(t);
    if (!m || TYPE_WORDS.test(m[2]) || /^\s*(const|struct|unsigned|signed)?\s*$/.test(m[1])) return { type: t, name: null };
    return { type: m[1].trim(), name: m[2] };
  });
}

// An enumeration's body as [name, value] in declaration order: a value
// written as a number, a shift, an earlier enumerator or a sum of these,
// else one more than the last. Null when a value is none of these.
function enumeratorsOf(body) {
  const out = [];
  const known = new Map();
  let next = 0;
  // (No enumerator's value has a comma in it; shifts have angle brackets.)
  const items = body.replace(/\/\/[^\n]*/g, '').replace(/\/\*[\s\S]*?\*\//g, '').split(',').map((x) => x.trim()).filter(Boolean);
  for (const item of items) {
    const m = /^(\w+)\s*(?:=\s*([\s\S]+))?$/.exec(item);
    if (!m) return null;
    let value = next;
    if (m[2] !== undefined) {
      const expr = m[2].trim().replace(/\b[A-Za-z_]\w*\b/g, (w) => (known.has(w) ? '(' + known.get(w) + ')' : w));
      if (!/^[-+|<>()\s\dxa-fA-FuUlL]+$/.test(expr)) return null;
      value = Function('return (' + expr.replace(/(\d)[uUlL]+\b/g, '$1') + ');')();
      if (typeof value !== 'number' || !Number.isInteger(value)) return null;
      // A bit pattern past 2^31 as the unsigned number the engine keeps.
      if (value < 0 && /^0x/i.test(m[2].trim())) value += 4294967296;
    }
    known.set(m[1], value);
    out.push([m[1], value]);
    next = value + 1;
  }
  return out.length ? out : null;
}

// An enumeration's name as written in the engine: ui::Layout::BackGroundColorType.
const enumName = (e) => (e.ns ? e.ns + '::' : '') + (e.outer ? e.outer + '::' : '') + e.name;
// Its values for a reader: "0 NONE, 1 SOLID, 2 GRADIENT" (names that share
// a value together: "0 AUTO or DEFAULT").
function enumValuesText(e) {
  const byValue = new Map();
  for (const [name, value] of e.values) {
    if (!byValue.has(value)) byValue.set(value, []);
    byValue.get(value).push(name);
  }
  return [...byValue].map(([value, names]) => value + ' ' + names.join(' or ')).join(', ');
}

function signaturesFrom(root, files) {
  const read = (f) => __test.readFile(root + '/' + f) || '';
  // Script class names of engine classes, by their short native name.
  const scriptOf = new Map();
  // ... and by the name a module's rows give them (two engine classes share
  // the short name ScrollView).
  const scriptOfRow = new Map();
  // ... and by the script namespace and the short name (the widgets'
  // ScrollView is ccui.ScrollView to the widgets' natives).
  const scriptOfNs = new Map();
  const rows = [];  // [script class, script method, native, static]
  // Short names the rows give engine classes (using S9 = ui::Scale9Sprite).
  const aliases = new Map();
  // Types the toolkit (host/jsb_toolkit*.h) and the bindings convert by a
  // specialization of their own (Arg<T>), with what each wants of a script
  // as its log line says it ("an animation info {name, startIndex,
  // endIndex}"); '' for one no script value converts to.
  const toolkitArgs = new Map();
  for (const f of files.filter((f) => /^host\/jsb_toolkit[\w-]*\.h$|^bindings\/.*\.(cpp|h)$/.test(f))) {
    const text = read(f);
    for (const m of text.matchAll(/^LV_TOOLKIT_ARG\(\s*([^,]+?)\s*,\s*\w+\s*,\s*"([^"]*)"\)/gm))
      toolkitArgs.set(m[1].replace(/^cocos2d::/, ''), m[2].replace(/^an? /, ''));
    for (const m of text.matchAll(/^template <>\s*struct Arg<(.+?)>\s*\{([\s\S]*?)\n\};/gm)) {
      const wants = /\bwants\([^)]*\)\s*\{\s*return\s+(?:"([^"]*)"|(kNoScriptValue))/.exec(m[2]);
      if (wants) toolkitArgs.set(m[1].replace(/^cocos2d::/, '').replace(/\s+/g, ''), wants[2] ? '' : wants[1].replace(/^an? /, ''));
    }
  }
  for (const f of files.filter((f) => /^bindings\/.*\.cpp$/.test(f)))
    for (const m of read(f).matchAll(/\busing\s+(\w+)\s*=\s*([\w:]+)\s*;/g)) aliases.set(m[1], m[2].split('::').pop());
  // A file's own short names first (two files use AM for different classes).
  const fileAliases = new Map();
  for (const f of files.filter((f) => /^bindings\/.*\.cpp$/.test(f)))
    fileAliases.set(f, new Map([...read(f).matchAll(/\busing\s+(\w+)\s*=\s*([\w:]+)\s*;/g)].map((m) => [m[1], m[2].split('::').pop()])));
  const engineName = (name, f) => {
    const short = name.split('::').pop();
    return (fileAliases.get(f) && fileAliases.get(f).get(short)) || aliases.get(short) || short;
  };
  // The tables: whole files of rows (*.inc), and the rows a module's source
  // lists itself (LV_MODULE_METHOD_ROW).
  for (const f of files.filter((f) => /^bindings\/\w+\/.*\.(inc|cpp)$/.test(f))) {
    const ns = MODULE_NAMESPACE[f.split('/')[1]];
    if (!ns) continue;
    const text = read(f);
    for (const m of text.matchAll(/^[ \t]*LV_\w+_CLASS(?:_ROW)?(?:_OF\(\w+,|\()\s*([\w:]+),\s*"(\w+)"/gm)) {
      if (!scriptOf.has(engineName(m[1], f))) scriptOf.set(engineName(m[1], f), ns + '.' + m[2]);
      scriptOfRow.set(ns + ' ' + m[1], ns + '.' + m[2]);
      if (!scriptOfNs.has(ns + ' ' + engineName(m[1], f))) scriptOfNs.set(ns + ' ' + engineName(m[1], f), ns + '.' + m[2]);
    }
    for (const m of text.matchAll(/^[ \t]*LV_\w+_METHOD(?:_ROW)?\(([\w:]+),\s*"(\w+)",\s*(\w+),\s*\d+,\s*(LV_INSTANCE|LV_STATIC)\)/gm))
      rows.push([engineName(m[1], f), m[2], m[3], m[4] === 'LV_STATIC', ns + ' ' + m[1]]);
  }
  // Engine classes: their bases, enumerations and method declarations (the
  // constructors under NEW).
  const NEW = '<new>';
  const classes = new Map();
  const enums = new Set();
  const typedefs = new Map();  // name → [{text, outer}]
  // Every named enumeration with its enumerators' values, by the class it
  // is declared in (null at namespace level) and the namespace under
  // cocos2d it belongs to ('' for cocos2d itself).
  const enumList = [];
  for (const f of files.filter((f) => /^engine\/.*\.h$/.test(f))) {
    const text = read(f);
    const spans = [];
    for (const m of text.matchAll(/^(\s*)(?:class|struct)\s+(?:CC_DLL\s+)?(\w+)(?:\s+final)?\s*(?::\s*([^{;]*))?\{/gm)) {
      let depth = 0, end = text.length;
      for (let i = m.index + m[0].length - 1; i < text.length; i++) {
        if (text[i] === '{') depth++;
        else if (text[i] === '}' && --depth === 0) { end = i; break; }
      }
      spans.push({ name: m[2], start: m.index, end });
    }
    // Engine names for other types (typedef T Name; using Name = T;), by
    // the class they are declared in.
    for (const m of text.matchAll(/\btypedef\s+([^;{}()]+(?:\([^;{}()]*\)[^;{}()]*)?)\s+(\w+)\s*;|\busing\s+(\w+)\s*=\s*([^;{}]+);/g)) {
      const name = m[2] || m[3];
      const inside = spans.filter((s) => s.start < m.index && m.index < s.end).sort((a, b) => b.start - a.start);
      if (!typedefs.has(name)) typedefs.set(name, []);
      typedefs.get(name).push({ text: (m[1] || m[4]).trim(), outer: inside.length ? inside[0].name : null });
    }
    for (const m of text.matchAll(/\benum\s+(?:class\s+)?(\w+)\s*(?::\s*[\w ]+)?\{([^{}]*)\}/g)) {
      enums.add(m[1]);
      const inside = spans.filter((s) => s.start < m.index && m.index < s.end).sort((a, b) => b.start - a.start);
      const opened = [...text.slice(0, m.index).matchAll(/\bnamespace\s+(\w+)\s*\{/g)].map((n) => n[1]).filter((n) => n !== 'cocos2d');
      const values = enumeratorsOf(m[2]);
      if (values) enumList.push({ name: m[1], outer: inside.length ? inside[0].name : null,
                                  ns: opened.length ? opened[opened.length - 1] : '', values, file: f });
    }
    for (const m of text.matchAll(/^(\s*)class\s+(?:CC_DLL\s+)?(\w+)(?:\s+final)?\s*(?::\s*([^{;]*))?\{/gm)) {
      const indent = m[1];
      const end = text.indexOf('\n' + indent + '};', m.index);
      const body = text.slice(m.index + m[0].length, end < 0 ? undefined : end);
      const bases = (m[3] || '').split(',').map((b) => b.replace(/\b(public|protected|private|virtual)\b/g, '').trim()
        .split('::').pop().replace(/<.*$/, '')).filter(Boolean);
      const methods = new Map();
      for (const d of body.matchAll(/^[ \t]*((?:(?:virtual|static|inline|explicit)[ \t]+)*)([\w:<>,*& \t]+?)[ \t]*\b(\w+)[ \t]*\(([^()]*(?:\([^()]*\)[^()]*)*)\)[ \t]*(const)?/gm)) {
        const name = d[3];
        if (['if', 'for', 'while', 'return', 'switch'].includes(name) || d[2].trim() === 'explicit') continue;
        if (!methods.has(name)) methods.set(name, []);
        methods.get(name).push({ ret: d[2].trim(), params: d[4], owner: m[2] });
      }
      // Its constructors, under the class's own name.
      for (const d of body.matchAll(new RegExp('^[ \\t]*(?:explicit[ \\t]+)?' + m[2] + '[ \\t]*\\(([^()]*)\\)', 'gm'))) {
        if (!methods.has(NEW)) methods.set(NEW, []);
        methods.get(NEW).push({ ret: m[2] + '*', params: d[1] });
      }
      // Classes of one short name in two namespaces: the methods of both.
      if (!classes.has(m[2])) classes.set(m[2], { bases, methods });
      else for (const [k, v] of methods) if (!classes.get(m[2]).methods.has(k)) classes.get(m[2]).methods.set(k, v);
    }
  }
  function declsOf(cls, name, depth) {
    const c = classes.get(cls);
    if (!c || depth > 20) return null;
    if (c.methods.has(name)) return c.methods.get(name);
    for (const b of c.bases) { const d = declsOf(b, name, depth + 1); if (d) return d; }
    return null;
  }
  // The enumeration a declaration's type names: qualified (Widget::TouchEventType,
  // ui::TouchEventType) or as the class of `where` sees it (its own, its
  // bases', then the namespace's); where two namespaces have one (the
  // extension's and the widgets' ScrollView::Direction), the one of the
  // script namespace the native belongs to.
  function classChain(cls) {
    const chain = [];
    for (let c = cls, depth = 0; c && depth < 20; depth++) {
      chain.push(c);
      const rec = classes.get(c);
      c = rec && rec.bases.length ? rec.bases[0] : null;
    }
    return chain;
  }
  // The type an engine name stands for: the one declared in the class of
  // `where` or up its chain, else at namespace level, else the only one.
  function typedefOf(name, where) {
    const list = typedefs.get(name);
    if (!list) return null;
    const chain = where && where.owner ? classChain(where.owner) : [];
    const mine = list.find((d) => d.outer && chain.includes(d.outer)) || list.find((d) => !d.outer);
    if (mine) return mine.text;
    return new Set(list.map((d) => d.text)).size === 1 ? list[0].text : null;
  }
  function enumOf(t, where) {
    const parts = t.replace(/^(?:cocos2d::)/, '').split('::');
    const name = parts.pop();
    const outer = parts.length && parts[parts.length - 1] !== 'ui' && parts[parts.length - 1] !== 'extension'
      ? parts[parts.length - 1] : null;
    const ns = parts.includes('ui') ? 'ui' : parts.includes('extension') ? 'extension' : null;
    let found = enumList.filter((e) => e.name === name && (ns === null || e.ns === ns));
    if (outer) found = found.filter((e) => e.outer === outer);
    else {
      const chain = where && where.owner ? classChain(where.owner) : [];
      const rank = (e) => (e.outer === null ? chain.length : chain.indexOf(e.outer));
      found = found.filter((e) => rank(e) >= 0);
      const best = Math.min(...found.map(rank));
      found = found.filter((e) => rank(e) === best);
    }
    if (found.length > 1 && where && where.scriptNs) {
      const mine = found.filter((e) => (where.scriptNs === 'ccui') === (e.ns === 'ui'));
      if (mine.length) found = mine;
    }
    const texts = new Set(found.map(enumValuesText));
    return texts.size === 1 ? found[0] : null;
  }
  const used = new Map();  // enumeration name → enumeration, for the index
  function enumText(e) {
    used.set(enumName(e), e);
    return 'integer (' + enumValuesText(e) + ')';
  }
  // What a type is to a script. `where`: the class whose declaration names
  // it (owner) and the script namespace of the native (scriptNs); `result`
  // for a value the script gets (a result, a callback's argument), where a
  // type with no conversion comes out as null; `raw` keeps such a type's
  // engine name (forms are matched to declarations by these texts).
  function typeOf(t, where) {
    t = t.replace(/\b(const|struct|class|typename)\b/g, '').replace(/\s+/g, ' ').trim();
    t = t.replace(/^(cocos2d|cocostudio|spine|ui|extension|std::chrono)::/, '').replace(/\bcocos2d::/g, '').replace(/\bui::/g, '');
    const plain = t.replace(/\s*&$/, '').trim();
    const none = () => (where && where.raw ? plain : where && where.result ? 'null' : NO_SCRIPT_VALUE);
    if (plain === 'BlendFunc') return VALUE_TYPES.BlendFunc + ' (src and dst each a blend factor: ' + blendFactors() + ')';
    if (plain in VALUE_TYPES) return VALUE_TYPES[plain];
    if (plain.replace(/\s+/g, '') === 'char*') return 'string';
    let m = /^std::function<\s*([^()]*?)\s*\(([\s\S]*)\)\s*>$/.exec(plain);
    if (m) return callbackType(m[1], m[2], where);
    m = /^(?:Vector|std::vector)<\s*(.*?)\s*>$/.exec(plain);
    if (m) {
      // The toolkit converts engine vectors of objects, and lists of texts
      // (and, from a script, of integers); a list of anything else has no
      // script value.
      const item = typeOf(m[1], where);
      const listed = where && where.result ? /^(std::)?string$/ : /^(std::)?string$|^int$/;
      return item === NO_SCRIPT_VALUE || item === 'null' || (m[0].startsWith('std::') && !listed.test(m[1].trim()))
        ? none() : 'array of ' + item;
    }
    m = /^Map<\s*std::string\s*,\s*(.*?)\s*>$/.exec(plain);
    if (m) {
      const item = typeOf(m[1], where);
      return item === 'null' ? 'object (each value null)' : item === NO_SCRIPT_VALUE ? none() : 'object of ' + item;
    }
    m = /^(\w+)\s*\*$/.exec(plain);
    if (m) {
      const cls = aliases.get(m[1]) || m[1];
      if (cls === 'Ref') return 'engine object';
      if (toolkitArgs.has(plain.replace(/\s+/g, ''))) return toolkitArgs.get(plain.replace(/\s+/g, '')) || none();
      return (where && where.scriptNs && scriptOfNs.get(where.scriptNs + ' ' + cls)) || scriptOf.get(cls) || none();
    }
    if (enums.has(plain.split('::').pop())) {
      // (Matching a row's form to a declaration compares plain types.)
      const e = where && !where.raw ? enumOf(plain, where) : null;
      return e ? enumText(e) : 'integer';
    }
    const short = plain.split('::').pop();
    if (toolkitArgs.has(plain) || toolkitArgs.has(short)) return toolkitArgs.get(toolkitArgs.has(plain) ? plain : short) || none();
    // An engine name for another type: what it stands for.
    const alias = typedefOf(short, where);
    if (alias) return typeOf(alias, where);
    return none();
  }
  // A callback parameter (std::function<R(A...)>): the script function and
  // the arguments the engine calls it with, as the script gets them. A
  // sender (the first argument, an engine object) is the object the
  // callback was given to.
  function callbackType(ret, params, where) {
    const got = Object.assign({}, where, { result: true, raw: false });
    const args = [];
    paramsOf(params).forEach((p, i) => {
      const type = p.type.replace(/\b(const|struct|class)\b/g, '').replace(/\s+/g, '').replace(/^cocos2d::/, '');
      if (i === 0 && type === 'Ref*') {
        const owner = where && where.owner;
        const cls = owner && ((where.scriptNs && scriptOfNs.get(where.scriptNs + ' ' + owner)) || scriptOf.get(owner));
        args.push((p.name || 'sender') + ': ' + (cls || 'engine object'));
        return;
      }
      // (An acceleration reaches its callback as a value.)
      const pointee = /^(\w+)\*$/.exec(type);
      const t = pointee && pointee[1] === 'Acceleration' ? VALUE_TYPES.Acceleration : typeOf(p.type, got);
      args.push((p.name || argumentName(t, i > 0 && /^sender: /.test(args[0]), type)) + ': ' + t);
    });
    const r = typeOf(ret, got);
    return 'function (' + args.join(', ') + ')' + (r === 'undefined' ? '' : ' → ' + r);
  }
  // The name of a callback's argument the engine's declaration leaves
  // unnamed, from its type: an event type (after a sender) or a value, an
  // event object, an object of a class (of the engine's class when it has no
  // script value), a record.
  function argumentName(type, afterSender, engineType) {
    if (type === 'null') type = 'x.' + engineType.replace(/\W+$/, '').split('::').pop();
    if (/^integer\b/.test(type)) return afterSender || /^integer \(/.test(type) ? 'type' : 'value';
    const cls = /^\w+\.(\w+)$/.exec(type);
    if (cls) return /^Event/.test(cls[1]) ? 'event' : cls[1][0].toLowerCase() + cls[1].slice(1);
    return /^\w+/.exec(type)[0];
  }
  // One declaration's parameters in script terms: "name: type", or the type
  // alone where the declaration names none (defaults: how many trailing ones
  // the row or the engine make optional).
  // A colour component the engine takes as a plain number is a fraction.
  const FRACTION_NAMES = /^(r|g|b|a|red|green|blue|alpha)$/;
  const paramType = (p, where) => {
    const t = typeOf(p.type, where);
    return t === 'number' && p.name && FRACTION_NAMES.test(p.name) ? 'number from 0 to 1' : t;
  };
  function form(params, ret, rowDefaults, where) {
    const ps = paramsOf(params).map((p) => (p.name ? p.name + ': ' : '') + paramType(p, where));
    const optional = Math.max(rowDefaults, 0) || 0;
    const required = ps.length - optional;
    let text = '(';
    ps.forEach((t, i) => {
      if (i < required) text += (i ? ', ' : '') + t;
      else text += (i ? '[, ' : '[') + t;
    });
    text += ']'.repeat(Math.max(0, ps.length - required)) + ')';
    return text + ' → ' + typeOf(ret, Object.assign({}, where, { result: true }));
  }
  const scriptTypes = (params) => paramsOf(params).map((p) => typeOf(p.type, { raw: true })).join(', ');
  // A form the row gives by its types alone (sel<R(A...)>(&X::m)) with the
  // parameter names of the engine's declaration of the same script types,
  // or of the one declaration with as many parameters.
  function namedForm(fm, cls, method) {
    const decls = (cls === null ? [freeFunctions.get(method)] : declsOf(cls, method, 0) || []).filter(Boolean);
    const want = scriptTypes(fm.params);
    const count = paramsOf(fm.params).length;
    // ... or of one whose leading parameters are these and whose others
    // have defaults.
    const leading = (d) => splitTop(d.params).slice(count).every((p) => p.includes('=')) &&
      scriptTypes(splitTop(d.params).slice(0, count).join(', ')) === want;
    let decl = decls.find((d) => scriptTypes(d.params) === want) || decls.find(leading);
    const sameCount = decls.filter((d) => paramsOf(d.params).length === count);
    if (!decl && sameCount.length === 1) decl = sameCount[0];
    if (!decl) return Object.assign({ owner: cls }, fm);
    const names = paramsOf(decl.params).map((p) => p.name);
    const params = paramsOf(fm.params).map((p, i) => p.type + (names[i] ? ' ' + names[i] : '')).join(', ');
    return Object.assign({ owner: decl.owner || cls }, fm, { params });
  }
  // Plain functions of the bindings (the forms rows name) and the GL
  // prototypes the gl rows wrap.
  const freeFunctions = new Map();
  for (const f of files.filter((f) => /^bindings\/.*\.cpp$/.test(f)))
    for (const m of read(f).matchAll(/^(?:template <[^\n]*>\n)?(?:static\s+|inline\s+)*([\w:]+(?:<[\w, ]*>)?\s*[*&]?)\s+(\w+)\(([^()]*)\)\s*\{/gm))
      if (!freeFunctions.has(m[2])) freeFunctions.set(m[2], { ret: m[1], params: m[3] });
  const glProtos = new Map();
  const glew = __test.readFile('/usr/include/GL/glew.h') || '';
  // The blend factors a blend {src, dst} takes, with GL's values.
  const BLEND_FACTORS = ['ZERO', 'ONE', 'SRC_COLOR', 'ONE_MINUS_SRC_COLOR', 'SRC_ALPHA', 'ONE_MINUS_SRC_ALPHA', 'DST_ALPHA',
                         'ONE_MINUS_DST_ALPHA', 'DST_COLOR', 'ONE_MINUS_DST_COLOR', 'SRC_ALPHA_SATURATE'];
  function blendFactors() {
    return BLEND_FACTORS.map((n) => {
      const d = new RegExp('^#define GL_' + n + ' (0x[0-9A-Fa-f]+|\\d+)\\s*$', 'm').exec(glew);
      return (d ? Number(d[1]) : '?') + ' ' + n;
    }).join(', ');
  }
  for (const m of glew.matchAll(/^GLAPI\s+([\w ]+?\s*\*?)\s*GLAPIENTRY\s+(gl\w+)\s*\(([^()]*)\);/gm))
    glProtos.set(m[2], { ret: m[1], params: m[3] });
  const upper = new Map();
  for (const m of glew.matchAll(/^#define\s+(gl\w+)\s+GLEW_GET_FUN\(__glew(\w+)\)/gm)) upper.set('PFN' + m[1].toUpperCase() + 'PROC', m[1]);
  for (const m of glew.matchAll(/^typedef\s+([\w ]+?\s*\*?)\s*\(GLAPIENTRY\s*\*\s*(PFNGL\w+PROC)\)\s*\(([^()]*)\);/gm))
    if (upper.has(m[2]) && !glProtos.has(upper.get(m[2]))) glProtos.set(upper.get(m[2]), { ret: m[1], params: m[3] });
  // The natives' rows: name → forms.
  const out = new Map();
  const constructors = new Map();  // native → {engine class, forms}
  const callbacks = new Map();  // script class → [[handler name, form]]
  const objectMethods = new Map();  // script class → method → [[name, form]]
  const defaultsCount = new Map();
  const nativeForms = new Map();
  const handRows = [];
  const explicit = new Map();
  for (const f of files.filter((f) => /^bindings\/.*\.cpp$/.test(f))) {
    const text = read(f);
    // The file's short names of engine classes (using AM = AssetsManagerEx).
    const classOf = (name) => engineName(name, f);
    // The script namespace of the file's natives (the enumerations they see).
    const scriptNs = MODULE_NAMESPACE[f.split('/')[1]] || null;
    for (const m of text.matchAll(/LV_DEFAULTS\((\w+),\s*/g)) {
      const args = balanced(text, m.index + 'LV_DEFAULTS('.length);
      if (args) defaultsCount.set(m[1], splitTop(args).length - 1);
    }
    for (const m of text.matchAll(/LV_NATIVE(?:_PATHS)?\(\s*(\w+),\s*/g)) {
      const args = balanced(text, m.index + m[0].indexOf('(') + 1);
      if (!args) continue;
      const shape = args.slice(args.indexOf(',') + 1).trim();
      const forms = [];
      // Forms picked by signature: sel<R(A...)>(&X::m).
      for (const s of shape.matchAll(/sel(?:_static)?<\s*([^()]*?)\s*\(([^()]*)\)\s*(?:const)?\s*>\s*\(\s*&([\w:]+)\s*\)/g)) {
        const at = s[3].lastIndexOf('::');
        const named = namedForm({ ret: s[1], params: s[2] }, at < 0 ? null : classOf(s[3].slice(0, at)), s[3].slice(at < 0 ? 0 : at + 2));
        // A chain's FormDefaults<sel<...>(&X::m), D>: D's trailing arguments may be left out.
        const after = /^\s*,\s*(\w+)\s*>/.exec(shape.slice(s.index + s[0].length));
        if (after && /FormDefaults<\s*$/.test(shape.slice(0, s.index)) && defaultsCount.has(after[1]))
          named.defaults = defaultsCount.get(after[1]);
        forms.push(named);
      }
      // Engine constructors: Construct<T, P...> and ConstructChain<T, NewForm<P...>...>.
      const made = /^(?:jsb::)?Construct(Chain)?<\s*([\w:]+)\s*(?:,([\s\S]*))?>$/.exec(shape);
      if (made) {
        const cls = classOf(made[2]);
        const lists = made[1] ? [...(made[3] || '').matchAll(/NewForm<([^<>]*)>/g)].map((x) => x[1]) : [made[3] || ''];
        constructors.set(m[1], { cls, forms: lists.map((l) => form(namedForm({ ret: cls + '*', params: l }, cls, NEW).params, cls + '*', 0, { owner: cls, scriptNs })) });
        continue;
      }
      const d = /,\s*(\w+)\s*>\s*$/.exec(shape);
      const rowDefaults = d && defaultsCount.has(d[1]) ? defaultsCount.get(d[1]) : 0;
      if (!forms.length) {
        const ref = /^(?:jsb::)?(?:Method|MethodShort|Static|Defaults|StaticDefaults)<\s*&([\w:]+)::(\w+)/.exec(shape);
        if (ref) {
          const decls = declsOf(classOf(ref[1]), ref[2], 0);
          if (decls && decls.length) forms.push(decls[0]);
        }
      }
      // Rows of plain functions: the GL entry points (their prototypes from
      // GLEW's header) and the forms written in the bindings.
      if (!forms.length) {
        const fn = /^(?:jsb::)?Function<\s*&(\w+)/.exec(shape);
        if (fn) {
          const decl = fn[1].startsWith('__glew') ? glProtos.get('gl' + fn[1].slice(6)) : glProtos.get(fn[1]) || freeFunctions.get(fn[1]);
          if (decl) forms.push(decl);
        }
      }
      // Chain forms that name the engine function without its signature.
      if (!forms.length) {
        for (const r of shape.matchAll(/\bForm(?:Defaults)?<\s*&([\w:]+)::(\w+)\s*(?:,\s*(\w+)\s*)?>/g)) {
          const decls = declsOf(classOf(r[1]), r[2], 0);
          if (decls && decls.length) forms.push(Object.assign({ defaults: r[3] && defaultsCount.get(r[3]) }, decls[0]));
        }
      }
      // Forms no script value reaches (pointers to numbers) are left out.
      const all = forms.map((fm) => form(fm.params, fm.ret, fm.defaults || (forms.length === 1 ? rowDefaults : 0),
                                         { owner: fm.owner || null, scriptNs }));
      // A native whose every form takes such a value still shows them: no
      // script value converts to it, so each call is refused.
      const reachable = all.filter((t) => !/no script value[^→]*→/.test(t));
      const texts = reachable.length ? reachable : all;
      if (texts.length) nativeForms.set(m[1], texts);
    }
  }
  // Hand-written natives: the forms written beside them ("// script: FORM |
  // FORM" just above the definition), found under the names their
  // registration gives them ({"name", native, nargs} on "cc.X.prototype" or
  // "cc.X").
  // Natives defined by name on an object the source names: cp, a space's
  // prototype, __jsc__, sys.localStorage or the global object.
  const DEFINED_ON = { cp: 'cp.', spaceProto: 'cp.Space#', jsc: '__jsc__.', ls: 'sys.localStorage.', global: '', skeleton: 'sp.Skeleton#', animation: 'sp.SkeletonAnimation#' };
  const definedOn = (text) => {
    for (const e of text.matchAll(/JS_DefineFunction\(cx,\s*(\w+),\s*"(\w+)",\s*(\w+),/g))
      if (e[1] in DEFINED_ON) handRows.push([DEFINED_ON[e[1]] + e[2], e[3]]);
  };
  for (const f of files.filter((f) => /^(host|Classes)\/.*\.cpp$/.test(f))) {
    const text = read(f);
    definedOn(text);
    for (const m of text.matchAll(/^\s*\/\/ script ((?:new )?[\w.#$]+): (.*)$/gm)) explicit.set(m[1], m[2].split(' | ').map((x) => x.trim()));
    for (const m of text.matchAll(/^\/\/ script: (.*)\n(?:\/\/.*\n)*bool (\w+)\(JSContext\*/gm))
      nativeForms.set(m[2], m[1].split(' | ').map((x) => x.trim()));
  }
  for (const f of files.filter((f) => /^bindings\/.*\.cpp$/.test(f))) {
    const text = read(f);
    for (const m of text.matchAll(/^\/\/ script: (.*)\n(?:\/\/.*\n)*(?:template <[^\n]*>\n)?(?:(?:static )?bool (\w+)\(JSContext\*|(?:LV|JSBCP)_\w+\((\w+),)/gm))
      nativeForms.set(m[2] || m[3], m[1].split(' | ').map((x) => x.trim()));
    // Natives registered where no table names them give their script name:
    // "// script sys.localStorage.getItem: FORM".
    for (const m of text.matchAll(/^\s*\/\/ script ((?:new )?[\w.#$]+): (.*)$/gm)) explicit.set(m[1], m[2].split(' | ').map((x) => x.trim()));
    // The handlers a script sets on an object for the engine to call, beside
    // the code that installs or calls them: "// script callback
    // cc.EventListenerMouse#onMouseDown: FORM", by class in written order.
    for (const m of text.matchAll(/^\s*\/\/ script callback ([\w.]+)#(\w+): (.*)$/gm)) {
      if (!callbacks.has(m[1])) callbacks.set(m[1], []);
      callbacks.get(m[1]).push([m[2], m[3].trim()]);
    }
    // The methods of an object a script hands to a method of a class (a
    // table view's data source and delegate), which the engine calls by
    // name: "// script object cc.TableView#setDataSource
    // numberOfCellsInTableView: FORM", by class and method in written order.
    for (const m of text.matchAll(/^\s*\/\/ script object ([\w.]+)#(\w+) (\w+): (.*)$/gm)) {
      if (!objectMethods.has(m[1])) objectMethods.set(m[1], new Map());
      const byMethod = objectMethods.get(m[1]);
      if (!byMethod.has(m[2])) byMethod.set(m[2], []);
      byMethod.get(m[2]).push([m[3], m[4].trim()]);
    }
    // Functions of namespaces registered from a table: X("name", native, n).
    const ns = /^bindings\/gl\//.test(f) ? 'gl' : null;
    if (ns)
      for (const e of text.matchAll(/^\s*X\("(\w+)",\s*(\w+),\s*\d+\)/gm)) handRows.push([ns + '.' + e[1], e[2]]);
    // Natives registered by name on a namespace or prototype.
    definedOn(text);
    for (const e of text.matchAll(/JS_FN\("(\w+)",\s*(JSB_cp(\w+?)_\w+),/g)) handRows.push(['cp.' + e[3] + '#' + e[1], e[2]]);
    // Lists of natives kept in a variable: {"retain", ...}, {"release", ...}.
    const lists = new Map();
    for (const m of text.matchAll(/std::initializer_list<Fn>\s+(\w+)\s*=\s*\{((?:\s*\{"\w+",\s*[\w<>]+,\s*\d+\},?)+)\s*\}/g))
      lists.set(m[1], m[2]);
    const entries = (list) => [...list.matchAll(/\{"(\w+)",\s*(\w+)(?:<\w+>)?,\s*\d+\}/g)];
    const LIST = /((?:\s*\{"\w+",\s*[\w<>]+,\s*\d+\},?)+)/.source;
    for (const m of text.matchAll(new RegExp('"((?:cc|ccui|ccs|sp)\\.\\w+)(\\.prototype)?",\\s*(?:\\{' + LIST + '\\s*\\}|(\\w+)\\))', 'g')))
      for (const e of entries(m[3] || lists.get(m[4]) || ''))
        handRows.push([m[1] + (m[2] ? '#' : '.') + e[1], e[2]]);
    // onConstructor(cx, global, "Menu", {...}) and defineAll(cx, target, "cc", {...}).
    for (const m of text.matchAll(new RegExp('onConstructor\\(cx,\\s*global,\\s*"(\\w+)",\\s*\\{' + LIST, 'g')))
      for (const e of entries(m[2])) handRows.push(['cc.' + m[1] + '.' + e[1], e[2]]);
    for (const m of text.matchAll(new RegExp('defineAll\\(cx,\\s*\\w+,\\s*"(cc|console)",\\s*\\{' + LIST, 'g')))
      for (const e of entries(m[2])) handRows.push([m[1] + '.' + e[1], e[2]]);
  }
  // The physics tables: X(function, result kind, argument kinds...) for the
  // handle functions, X(class, native type, method, function, result kind,
  // argument kinds...) for the methods.
  const CP_KINDS = {
    KNum: 'number', KInt32: 'integer', KUint: 'integer', KUint32: 'integer', KVect: 'vector {x, y}',
    KBB: 'bounding box {l, b, r, t}', HArb: 'arbiter handle', HBody: 'body handle', HBodyD: 'body handle',
    HShape: 'shape handle', HShapeD: 'shape handle', HCon: 'constraint handle', HConD: 'constraint handle',
    HSpace: 'space handle', HSpaceD: 'space handle', OBody: 'cp.Body', OShape: 'cp.Shape', OCon: 'cp.Constraint',
    RVoid: 'undefined', RNum: 'number', RInt: 'integer', RUint32: 'integer', RBool: 'boolean', RVect: 'vector {x, y}',
    RBB: 'bounding box {l, b, r, t}', OSpaceR: 'cp.Space', OBodyR: 'cp.Body', ROShapeOrNull: 'cp.Shape or null',
  };
  const cpKind = (k) => {
    k = k.trim();
    if (k in CP_KINDS) return CP_KINDS[k];
    const m = /^R(H|HNew)<cp(\w+)>$/.exec(k);
    if (m) return m[2].toLowerCase().replace('constraint', 'constraint') + ' handle';
    return k;
  };
  const cpSource = files.filter((f) => /^bindings\/physics\/.*\.cpp$/.test(f)).map(read).join('\n');
  // The parameter names of the functions the rows call (the physics
  // library's calls as the bindings' compatibility header declares them).
  const cpDecls = new Map();
  for (const f of files.filter((f) => /^bindings\/physics\/.*\.h$/.test(f)))
    for (const m of read(f).matchAll(/^inline\s+[\w:*& ]+?\b(\w+)\(([^()]*)\)\s*\{/gm))
      if (!cpDecls.has(m[1])) cpDecls.set(m[1], paramsOf(m[2]).map((p) => p.name));
  // A joint's fields (CP6_JOINT_FIELD_OF rows: Field, type, the library's
  // name): JointGetField(joint), JointSetField(joint, field).
  for (const f of files.filter((f) => /^bindings\/physics\/.*\.h$/.test(f)))
    for (const m of read(f).matchAll(/^CP_SHAPED\(CP6_JOINT_FIELD_OF,\s*\((\w+)\),(.*)\)$/gm))
      for (const field of m[2].matchAll(/\((\w+),\s*\w+,\s*(\w+)\)/g)) {
        cpDecls.set(m[1] + 'Get' + field[1], ['joint']);
        cpDecls.set(m[1] + 'Set' + field[1], ['joint', field[2][0].toLowerCase() + field[2].slice(1)]);
      }
  // The library's own functions the bindings call by the same name
  // (cp.fclamp is cpfclamp).
  for (const h of ['chipmunk_types.h', 'cpVect.h', 'cpBB.h'])
    for (const m of (__test.readFile('/usr/include/chipmunk/' + h) || '').matchAll(/^(?:static inline|CP_EXPORT)[\w \n]+?\bcp(\w+)\(([^()]*)\)/gm))
      if (!cpDecls.has(m[1])) cpDecls.set(m[1], paramsOf(m[2]).map((p) => p.name));
  // A row's argument kinds with the names of its function's parameters
  // (`skip`: the receiver a method row passes first).
  const cpForm = (r, args, fn, skip) => {
    const names = (cpDecls.get(fn) || []).slice(skip || 0);
    const named = names.length === args.length ? names : [];
    return '(' + args.map((a, i) => (named[i] ? named[i] + ': ' : '') + cpKind(a)).join(', ') + ') → ' + cpKind(r);
  };
  for (const m of cpSource.matchAll(/^\s*X\((\w+),\s*(\w+(?:<\w+>)?)((?:,\s*\w+)*)\)/gm)) {
    const args = m[3].split(',').map((a) => a.trim()).filter(Boolean);
    if (/^cp[A-Z]/.test(args[0] || '')) continue;  // a method row
    const script = /^[A-Z]/.test(m[1]) ? m[1][0].toLowerCase() + m[1].slice(1) : m[1];
    out.set('cp.' + script, [cpForm(m[2], args, m[1])]);
  }
  // Functions listed by shape: CP_SHAPED(X, (result, arguments...), functions...).
  for (const m of cpSource.replace(/\\\n/g, ' ').matchAll(/\bCP_SHAPED\(X,\s*\(([^)]*)\),([^)]*)\)/g)) {
    const [r, ...args] = m[1].split(',').map((a) => a.trim()).filter(Boolean);
    for (const name of m[2].split(',').map((a) => a.trim()).filter(Boolean))
      out.set('cp.' + name[0].toLowerCase() + name.slice(1), [cpForm(r, args, name)]);
  }
  for (const m of cpSource.matchAll(/\bX\((\w+),\s*cp\w+,\s*(\w+),\s*(\w+),\s*(\w+)((?:,\s*\w+)*)\)/g))
    out.set('cp.' + m[1] + '#' + m[2], [cpForm(m[4], m[5].split(',').map((a) => a.trim()).filter(Boolean), m[3], 1)]);
  for (const m of cpSource.matchAll(/\bJOINT_(GET|SET)\(X,\s*(\w+),\s*(\w+),\s*(\w+)\)/g)) {
    const fn = m[2] + (m[1] === 'GET' ? 'Get' : 'Set') + m[3];
    out.set('cp.' + m[2] + '#' + m[1].toLowerCase() + m[3], [m[1] === 'GET' ? cpForm(m[4], []) : cpForm('RVoid', [m[4]], fn, 1)]);
  }
  // The classes' constructors: construct<R, argument kinds...>(..., &cp6::Function).
  for (const m of cpSource.matchAll(/^static bool JSB_cp(\w+)_constructor\(JSContext[^{]*\{([\s\S]*?)\n\}/gm)) {
    const forms = [...m[2].matchAll(/construct<\w+((?:,\s*\w+)*)>\([\s\S]*?&(?:cp6::)?(\w+)\)/g)]
      .map((c) => cpForm('RVoid', c[1].split(',').map((a) => a.trim()).filter(Boolean), c[2]).replace(/ → .*$/, ' → cp.' + m[1]));
    if (forms.length) out.set('new cp.' + m[1], forms.reverse());
  }
  // Classes with no constructor (their natives only refuse): what `new`
  // throws without arguments and with some, from the refusing function.
  out.noConstructor = new Map();
  const refusal = /\bbool (\w+)\(JSContext\* cx, unsigned argc, JS::Value\* vp, const char\* fn\) \{\s*if \(argc != 0\) return \w+\(cx, fn, "([^"]+)"\);\s*return \w+\(cx, fn, "([^"]+)"\);/.exec(cpSource);
  if (refusal)
    for (const m of cpSource.matchAll(new RegExp('^static bool JSB_cp(\\w+)_constructor\\([^)]*\\) \\{\\s*return ' + refusal[1] + '\\(', 'gm')))
      out.noConstructor.set('cp.' + m[1], { withArguments: refusal[2], without: refusal[3] });
  for (const [key, native] of handRows) if (nativeForms.has(native)) out.set(key, nativeForms.get(native));
  // Constructors that take arguments, under "new cc.X": the engine's own
  // (Construct rows) and the physics classes' (their natives' forms).
  for (const [, c] of constructors) if (scriptOf.has(c.cls)) out.set('new ' + scriptOf.get(c.cls), c.forms);
  for (const [native, forms] of nativeForms) {
    const cp = /^JSB_cp(\w+)_constructor$/.exec(native);
    if (cp) out.set('new cp.' + cp[1], forms);
  }
  const handKeys = new Set(handRows.map(([key]) => key));
  for (const [key, forms] of explicit) out.set(key, forms);
  for (const [cls, method, native, isStatic, rowName] of rows) {
    const script = scriptOfRow.get(rowName) || scriptOf.get(cls);
    // A "ctor" row installs the shared construction native: it makes the
    // engine object and passes every argument to the script's _ctor.
    if (script && method === 'ctor' && !isStatic) {
      out.set(script + '#ctor', ['(...arguments for _ctor) → undefined']);
      continue;
    }
    if (!script || !nativeForms.has(native)) continue;
    // A hand-written native installed on the same name replaces the row's.
    const key = script + (isStatic ? '.' : '#') + method;
    if (handKeys.has(key)) continue;
    out.set(key, nativeForms.get(native));
  }
  // Hand-written forms name an enumeration as `enum ui::TouchEventType`: its
  // values from the engine's header replace the name.
  const expand = (text) => text.replace(/\benum ([\w:]+)/g, (all, name) => {
    const e = enumOf(name, { owner: null, scriptNs: null });
    return e ? enumText(e) : all;
  });
  for (const [key, forms] of out) out.set(key, forms.map(expand));
  for (const [, list] of callbacks) list.forEach((entry) => { entry[1] = expand(entry[1]); });
  out.callbacks = callbacks;
  for (const [, byMethod] of objectMethods)
    for (const [, list] of byMethod) list.forEach((entry) => { entry[1] = expand(entry[1]); });
  out.objectMethods = objectMethods;
  // The script names of enumerators, from the bindings' one table of them:
  // LV_ENUM_NAME(ScriptClass, "NAME", ns::Class::Enumeration, ENUMERATOR).
  out.enumNames = [];
  for (const f of files.filter((f) => /^bindings\/.*\.cpp$/.test(f)))
    for (const m of read(f).matchAll(/^\s*LV_ENUM_NAME\(\s*"([\w.]+)",\s*"(\w+)",\s*([\w:]+),\s*(\w+)\)/gm)) {
      const e = enumOf(m[3], { owner: null, scriptNs: null });
      if (e) used.set(enumName(e), e);
      out.enumNames.push({ script: m[1] + '.' + m[2], enumeration: e ? enumName(e) : m[3], enumerator: m[4] });
    }
  // The enumerations the forms name, and one by its engine name.
  out.enums = used;
  out.enumerators = (name) => {
    const e = enumOf(name, { owner: null, scriptNs: null });
    if (e) used.set(enumName(e), e);
    return e ? e.values : null;
  };
  return out;
}

globalThis.signaturesFrom = signaturesFrom;
