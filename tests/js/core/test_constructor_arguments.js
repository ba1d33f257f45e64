// A class whose script constructor makes an empty engine object ignores the
// constructor's arguments (only a script's _ctor sees them). The first such
// call of each class the script used, with arguments and without _ctor, logs
// one line naming that class and what takes the arguments (the create of a
// bound class, the constructor or _ctor of a script class built on one);
// later calls, calls without arguments and calls whose _ctor receives the
// arguments log nothing.

function notesOf(fn) {
  __test.takeLog();
  fn();
  return __test.takeLog().filter((l) => l.indexOf('ignores its arguments') >= 0);
}

const hint = (name) => 'new ' + name + '(...) ignores its arguments; use ' + name + '.create(...) to pass them';
const sub = (name, base) => 'new ' + name + '(...) ignores its arguments (' + base + '\'s constructor makes an empty ' +
  'object); take them in ' + name + '\'s constructor or _ctor';
// A class with no name at all (not even one it was assigned to).
function makeAnonymous(C) { return [class extends C {}][0]; }

// A script class on each bound class, with an initialiser that keeps what it got.
function withCtor(C) {
  return class extends C { _ctor(...args) { this.got = args; } };
}

// Rows of [what, make, notes expected]. Order matters: a class is noted once
// per run, so each class's silent rows come before its first noted one.
const rows = [
  // _ctor receives the arguments: nothing to say, and the class stays un-noted.
  ['cc.Sprite subclass with _ctor', () => {
    const S = withCtor(cc.Sprite);
    const s = new S('res/a.png');
    assertEq(s.got, ['res/a.png']);
  }, []],
  ['cc.LabelTTF subclass with _ctor', () => new (withCtor(cc.LabelTTF))('hi', 'Arial', 40), []],
  // No arguments: nothing ignored.
  ['new cc.Sprite()', () => new cc.Sprite(), []],
  ['new cc.Node()', () => new cc.Node(), []],
  // A constructor that converts its arguments uses them.
  ['new cc.EventCustom(name)', () => assertEq(new cc.EventCustom('jump').getEventName(), 'jump'), []],

  // Five common classes: one line each, the first time only.
  ['new cc.LabelTTF(text, font, size)', () => assertEq(new cc.LabelTTF('hi', 'Arial', 40).getString(), ''),
   [hint('cc.LabelTTF')]],
  ['new cc.LabelTTF again', () => new cc.LabelTTF('again', 'Arial', 12), []],
  ['new cc.LayerColor(colour, w, h)', () => new cc.LayerColor({ r: 255, g: 0, b: 0, a: 255 }, 200, 200),
   [hint('cc.LayerColor')]],
  ['new cc.LayerColor again', () => new cc.LayerColor({ r: 0, g: 0, b: 255, a: 255 }, 10, 10), []],
  ['new cc.Sprite(file)', () => new cc.Sprite('res/a.png'), [hint('cc.Sprite')]],
  ['new cc.Sprite again', () => new cc.Sprite('res/b.png'), []],
  ['new cc.Node(tag)', () => new cc.Node(1), [hint('cc.Node')]],
  ['new cc.Node again', () => new cc.Node(2), []],
  ['new cc.Scene(undefined)', () => new cc.Scene(undefined), [hint('cc.Scene')]],
  ['new cc.Scene again', () => new cc.Scene(undefined), []],
  // Once noted, a subclass with _ctor is as silent as before.
  ['cc.Sprite subclass with _ctor, after', () => new (withCtor(cc.Sprite))('res/a.png'), []],
  // A script class without _ctor passes its arguments up to a constructor
  // that ignores them: the class the script used is named, once per name,
  // and the bound class still has its own line.
  ['cc.MenuItemFont subclass without _ctor', () => {
    class Item extends cc.MenuItemFont { constructor(text) { super(text); } }
    new Item('Play');
  }, [sub('Item', 'cc.MenuItemFont')]],
  ['the subclass again', () => {
    class Item extends cc.MenuItemFont {}
    new Item('Quit');
  }, []],
  ['new cc.MenuItemFont(text) after its subclass', () => new cc.MenuItemFont('Play'), [hint('cc.MenuItemFont')]],
  ['another subclass, by the name it was assigned to', () => {
    const Button = class extends cc.MenuItemFont {};
    new Button('Go');
  }, [sub('Button', 'cc.MenuItemFont')]],
  ['a subclass of a subclass', () => {
    class Base extends cc.MenuItemFont {}
    class Last extends Base {}
    new Last('Go');
    new Base('Go');
  }, [sub('Last', 'cc.MenuItemFont'), sub('Base', 'cc.MenuItemFont')]],
  ['a class without a name', () => new (makeAnonymous(cc.MenuItemFont))('Go'),
   ['new (a class extending cc.MenuItemFont)(...) ignores its arguments (cc.MenuItemFont\'s constructor makes an ' +
    'empty object); take them in the class\'s constructor or _ctor']],
  ['another class without a name', () => new (makeAnonymous(cc.MenuItemFont))('Go'), []],
  ['a subclass of cc.Sprite, after cc.Sprite', () => {
    class Sub extends cc.Sprite {}
    new Sub('res/a.png');
  }, [sub('Sub', 'cc.Sprite')]],
  ['new.target a proxy of a subclass', () => {
    class Hidden extends cc.Node {}
    Reflect.construct(cc.Node, [1], new Proxy(Hidden, {}));
  }, ['new (a class extending cc.Node)(...) ignores its arguments (cc.Node\'s constructor makes an empty object); ' +
      'take them in the class\'s constructor or _ctor']],
  // A class without create: the line says what to do instead.
  ['new cc.Texture2D(x)', () => new cc.Texture2D(1),
   ['new cc.Texture2D(...) ignores its arguments; make it with new cc.Texture2D() and set it up through its methods']],
  // Another module's class is named with its own namespace.
  ['new ccui.Button(file)', () => new ccui.Button('res/a.png'), [hint('ccui.Button')]],
];

for (const [what, make, want] of rows) assertEq(notesOf(make), want, what);
