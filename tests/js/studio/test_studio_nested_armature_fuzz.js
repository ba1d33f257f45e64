// Armatures shown inside armatures are built with the armature that shows
// them. One that names an armature being built around it (itself, or a ring
// of armatures) is left an empty node at once, with a log line naming the
// file; one armature's build makes at most 1024 armatures as displays. A
// name that removes the file while it is converted leaves an empty armature.
const dm = ccs.ArmatureDataManager.getInstance();
const FILE = 'nested.json';

// An armature with one bone "b" showing the given displays.
const armature = (name, displays) => ({ name, bones: [{ name: 'b', displays }] });
const shows = (name, times) => new Array(times).fill({ armature: name });
const armatures = [
  armature('bomb', shows('bomb', 6)),
  armature('ping', shows('pong', 1)),
  armature('pong', shows('ping', 1)),
  // Five of the next, seven levels down: 5 + 25 + ... + 78125 if all were built.
  ...[1, 2, 3, 4, 5, 6, 7].map((i) => armature('wide' + i, shows('wide' + (i + 1), 5))),
  armature('wide8', ['leaf.png']),
  armature('plain', ['leaf.png']),
];
__test.writeFile(FILE, JSON.stringify({ armatures }));
dm.addArmatureFileInfo(FILE);
__test.takeLog();

const display = (a) => a.getBone('b').getDisplayRenderNode();
const refusals = (log) => log.filter((l) => l.indexOf('armature file ' + FILE) >= 0);

const CASES = [
  // [armature, what its bone shows first, log lines naming the file]
  ['bomb', 'empty', ['armature file nested.json: armature "bomb" shows armature "bomb", which contains it; the display is left empty']],
  ['ping', 'armature', ['armature file nested.json: armature "pong" shows armature "ping", which contains it; the display is left empty']],
  ['wide1', 'armature', ['armature file nested.json: armature "wide1" nests more than 1024 armatures; the rest are left empty']],
  ['plain', 'sprite', []],
];
for (const [name, kind, lines] of CASES) {
  const a = ccs.Armature.create(name);
  const node = display(a);
  const got = node instanceof ccs.Armature ? 'armature' : node instanceof cc.Sprite ? 'sprite' : 'empty';
  assertEq(got, kind, name + ': what the bone shows');
  const log = refusals(__test.takeLog());
  // The self-showing bomb logs once per display it refuses.
  assertEq(log.filter((l, i) => log.indexOf(l) === i), lines, name + ': the log');
}

// Each create starts its own count: a second armature of the same file is
// built as far as the first.
{
  const first = ccs.Armature.create('wide7'), second = ccs.Armature.create('wide7');
  assert(display(first) instanceof ccs.Armature && display(second) instanceof ccs.Armature, 'small nests are built whole');
  assertEq(display(display(second)).getName(), 'leaf.png');
  assertEq(refusals(__test.takeLog()), []);
}

// The ring once more, looked at through the armature it builds.
{
  const ping = ccs.Armature.create('ping');
  const pong = display(ping);
  assertEq(pong.getName(), 'pong');
  const inner = display(pong);
  assert(!(inner instanceof ccs.Armature), 'the ring stops at the armature being built');
  assertEq(inner.getName(), 'ping');
}

// Hostile names: one removes the file while it is converted, one throws.
{
  const a = ccs.Armature.create({ toString() { dm.removeArmatureFileInfo(FILE); __test.gc(); return 'bomb'; } });
  assert(a instanceof ccs.Armature, 'an armature whose data went is made empty');
  assertEq(a.getBone('b'), null);
  assertThrows(() => ccs.Armature.create({ toString() { dm.addArmatureFileInfo(FILE); throw new Error('no name'); } }),
               'js_cocos2dx_studio_Armature_create : wrong number of arguments');
  const again = ccs.Armature.create('bomb');
  assert(!(display(again) instanceof ccs.Armature), 'the file read again refuses the same way');
}
__test.takeLog();
__test.takeReportedErrors();
