// The core classes on `cc`: one registry record per class, prototype chains,
// constructor kinds, "ctor", "__nativeObj", method tables in their order, the
// renamed classes, and the same again after a VM reset.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/core/fixtures/core_class_table.js');

const SCRIPT = 0, NATIVE = 1, PARENT = 2, KIND = 3, METHODS = 4, STATICS = 5;

// Every native of the tables is written and installed: the registration
// leaves none out.
const installedOf = (entries) => (entries || []).filter((e) => !BY_HAND.has(e[1])).map((e) => e[0]);
// Generated natives the hand-written registration defines over with its own
// attributes (permanent only): they come after the table's names.
const BY_HAND = new Set(['js_cocos2dx_FileUtils_getSearchPaths', 'js_cocos2dx_FileUtils_setSearchPaths',
                         'js_cocos2dx_FileUtils_getSearchResolutionsOrder',
                         'js_cocos2dx_FileUtils_setSearchResolutionsOrder']);
for (const n of ['getSearchPaths', 'setSearchPaths', 'getSearchResolutionsOrder', 'setSearchResolutionsOrder']) {
  const pd = Object.getOwnPropertyDescriptor(cc.FileUtils.prototype, n);
  assert(pd && !pd.enumerable && !pd.configurable, 'cc.FileUtils.prototype.' + n + ' is permanent, not enumerable');
}

// The prototype of every native class (two classes share "ParticleSystem": the
// later one owns the name, the earlier one is its prototype's parent).
function prototypes() {
  const protos = {};
  const owners = {};
  for (const row of CORE_CLASS_TABLE) owners[row[SCRIPT]] = row[NATIVE];
  for (const row of CORE_CLASS_TABLE) {
    const ctor = cc[row[SCRIPT]];
    assertEq(typeof ctor, 'function', 'cc.' + row[SCRIPT] + ' is a constructor');
    if (owners[row[SCRIPT]] === row[NATIVE]) protos[row[NATIVE]] = ctor.prototype;
  }
  protos.ParticleSystem = Object.getPrototypeOf(cc.ParticleSystem.prototype);
  return protos;
}

// Own names in definition order; other binding modules may add names of their
// own afterwards (a name they define again keeps its place), so only the names
// of the table count.
function ownMethods(obj, skip, table) {
  return Object.getOwnPropertyNames(obj).filter((n) => skip.indexOf(n) < 0 && (!table || table.indexOf(n) >= 0));
}

function checkClasses() {
  assertEq(CORE_CLASS_TABLE.length, 247);
  // One record per core class (other binding modules add their own).
  assert(__test.typeRecordCount() >= 247, 'registry records: ' + __test.typeRecordCount());
  const protos = prototypes();
  const kinds = { own: 0, refusing: 0, 'subclass-only': 0 };
  for (const row of CORE_CLASS_TABLE) {
    const proto = protos[row[NATIVE]];
    const parent = row[PARENT] ? protos[row[PARENT]] : Object.prototype;
    assert(Object.getPrototypeOf(proto) === parent, row[NATIVE] + ' has the prototype of ' + (row[PARENT] || 'Object'));
    kinds[row[KIND]]++;

    // __nativeObj: true, enumerable, permanent, on the prototype.
    const d = Object.getOwnPropertyDescriptor(proto, '__nativeObj');
    assert(d && typeof d.get === 'function' && d.enumerable && !d.configurable, row[NATIVE] + ' __nativeObj');
    assertEq(proto.__nativeObj, true);
    assertEq(delete proto.__nativeObj, false);

    // The written instance methods, all of them and in table order; "ctor" last.
    const names = installedOf(row[METHODS]);
    const installed = ownMethods(proto, ['constructor', '__nativeObj'], names);
    assertEq(installed, names, row[NATIVE] + ' methods');
    assertEq(installed.indexOf('ctor') >= 0, row[METHODS].some((m) => m[0] === 'ctor'), row[NATIVE] + ' has "ctor"');
    if (installed.length) assert(installed.indexOf('ctor') < 0 || installed[installed.length - 1] === 'ctor');
    for (const n of installed) {
      const pd = Object.getOwnPropertyDescriptor(proto, n);
      assert(pd.enumerable && !pd.configurable, row[NATIVE] + '.' + n + ' is enumerable and permanent');
    }

    // Static functions in table order.
    const ctor = row[NATIVE] === 'ParticleSystem' ? null : cc[row[SCRIPT]];
    if (ctor) {
      const staticNames = installedOf(row[STATICS]);
      const statics = ownMethods(ctor, ['prototype', 'length', 'name'], staticNames);
      assertEq(statics, staticNames, row[NATIVE] + ' statics');
      assertEq(ctor.length, 0);
      assertEq(ctor.name, row[SCRIPT]);
    }
  }
  assertEq(kinds, { own: 218, refusing: 22, 'subclass-only': 7 });

  // Every class carries its whole table (the hand-written registration only
  // redefines names in place).
  for (const row of CORE_CLASS_TABLE) {
    const proto = protos[row[NATIVE]];
    for (const m of row[METHODS]) assertEq(typeof proto[m[0]], 'function', row[NATIVE] + '.' + m[0]);
    const ctor = row[NATIVE] === 'ParticleSystem' ? null : cc[row[SCRIPT]];
    if (ctor) for (const m of row[STATICS] || []) assertEq(typeof ctor[m[0]], 'function', row[NATIVE] + '::' + m[0]);
  }
  for (const name of ['Node', 'Scene', 'Scheduler', 'TransitionScene', 'TransitionFade', 'TransitionFadeTR']) {
    const row = CORE_CLASS_TABLE.find((r) => r[NATIVE] === name);
    const names = row[METHODS].map((m) => m[0]);
    const statics = (row[STATICS] || []).map((m) => m[0]);
    assertEq(ownMethods(cc[name].prototype, ['constructor', '__nativeObj'], names), names);
    assertEq(ownMethods(cc[name], ['prototype', 'length', 'name'], statics), statics);
  }
  // Declared lengths: the shortest accepted call.
  assertEq(cc.Node.prototype.addChild.length, 1);
  assertEq(cc.Node.prototype.reorderChild.length, 2);
  assertEq(cc.Node.prototype.updatePhysicsBodyTransform.length, 4);
  assertEq(cc.Node.prototype.removeFromParent.length, 0);
  assertEq(cc.Node.prototype.ctor.length, 0);
  assertEq(cc.Scene.createWithSize.length, 1);
}

function checkConstructors() {
  const protos = prototypes();
  for (const row of CORE_CLASS_TABLE) {
    if (row[NATIVE] === 'ParticleSystem') continue;  // its name belongs to ParticleSystemQuad
    const C = cc[row[SCRIPT]];
    if (row[KIND] === 'refusing') {
      assertThrows(() => new C(), 'Constructor for the requested class is not available, please refer to the API reference.');
      assertThrows(() => C(), 'Constructor for the requested class is not available');
    } else if (row[KIND] === 'subclass-only') {
      delete this.initializing;
      assertThrows(() => new C(), 'Constructor for the requested class is not available, please refer to the API reference.');
      for (const off of [false, null, 0, undefined]) {
        this.initializing = off;
        assertThrows(() => new C(), 'Constructor for the requested class is not available');
      }
      const pairs = __test.pairCount();
      for (const on of [true, 1, 'yes', {}]) {
        this.initializing = on;
        const obj = new C();
        assert(Object.getPrototypeOf(obj) === protos[row[NATIVE]], row[NATIVE] + ' bare object of its class');
        assertEq(obj.__nativeObj, true);
      }
      delete this.initializing;
      assertEq(__test.pairCount(), pairs, 'a bare object has no native');
    } else {
      let obj;
      try {
        obj = new C(1, 'two');
      } catch (e) {
        // Classes constructed with arguments convert them (these two refuse 1).
        assert(['EventAcceleration', 'EventFocus'].indexOf(row[NATIVE]) >= 0 &&
               /_constructor : Error processing arguments/.test(String(e)), row[NATIVE] + ': ' + e);
        continue;
      }
      assert(Object.getPrototypeOf(obj) === protos[row[NATIVE]], row[NATIVE] + ' object of its own class');
    }
  }
  // The subclass-only class of a spline action chains through its parent.
  this.initializing = true;
  const spline = new cc.CatmullRomBy();
  delete this.initializing;
  assert(Object.getPrototypeOf(Object.getPrototypeOf(spline)) === cc.CardinalSplineBy.prototype);
  // A bare object's methods find no native; static functions still work.
  this.initializing = true;
  const state = new cc.GLProgramState();
  delete this.initializing;
  if (typeof state.applyUniforms === 'function')
    assertThrows(() => state.applyUniforms(), 'js_cocos2dx_GLProgramState_applyUniforms : Invalid Native Object');
  // Director: refused with or without new; its static functions are unaffected.
  assertThrows(() => cc.Director(), /not available/);
}

function checkRenamed() {
  const renamed = { _CallFunc: 'CallFunc', CallFunc: 'CallFuncN', ShaderCache: 'GLProgramCache',
                    ParticleSystem: 'ParticleSystemQuad', PlistParser: 'SAXParser', AudioEngine: 'SimpleAudioEngine',
                    LayerRGBA: '__LayerRGBA', NodeRGBA: '__NodeRGBA' };
  for (const script in renamed) {
    const row = CORE_CLASS_TABLE.filter((r) => r[SCRIPT] === script).pop();
    assertEq(row[NATIVE], renamed[script]);
    assertEq(typeof cc[script], 'function');
  }
  assertEq(typeof cc.CallFuncN, 'undefined');
  assertEq(typeof cc.GLProgramCache, 'undefined');
  assertEq(typeof cc.SimpleAudioEngine, 'undefined');
  // A constructor roots its object under the engine class's name.
  const before = __test.rootNames();
  const layer = new cc.LayerRGBA();
  const node = new cc.NodeRGBA();
  const count = (names, n) => (names[n] || 0);
  const after = __test.rootNames();
  assertEq(count(after, 'cocos2d::__LayerRGBA'), count(before, 'cocos2d::__LayerRGBA') + 1);
  assertEq(count(after, 'cocos2d::__NodeRGBA'), count(before, 'cocos2d::__NodeRGBA') + 1);
  assert(layer instanceof cc.Layer && node instanceof cc.Node);
  // ParticleSystemQuad registered last: cc.ParticleSystem is its constructor.
  assert(Object.getPrototypeOf(cc.ParticleSystem.prototype) !== Object.prototype);
  assert(cc.ParticleSystemQuad === undefined);
}

if (__test.phase === 0) {
  checkClasses();
  checkConstructors.call(this);
  checkRenamed();
  __test.stash('records', String(__test.typeRecordCount()));
  __restartVM();
} else {
  // A fresh VM: the registry was emptied and filled again.
  assertEq(String(__test.typeRecordCount()), __test.stash('records'));
  checkClasses();
  const n = new cc.Node();
  n.setTag(3);
  assertEq(n.getTag(), 3);
}
