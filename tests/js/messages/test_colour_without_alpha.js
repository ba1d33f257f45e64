// A four-component colour without `a` converts as every object form does (a
// missing component reads as 0, so the colour is transparent) and draws
// nothing; the first such call of each native says so in one log line. The
// window's clear colour shows whatever its alpha and says nothing.
const P = (x, y) => ({ x: x, y: y });
const rgb = { r: 220, g: 40, b: 40 };
const rgba = { r: 220, g: 40, b: 40, a: 255 };
const line = (name) => name + ': colour {r, g, b} has no a: drawn transparent; pass a: 255';
const told = (log) => log.filter((l) => l.includes('has no a'));

const dn = new cc.DrawNode();
const text = ccui.Text.create('hi', 'Arial', 12);
const label = new cc.LabelTTF('hi', 'Arial', 12);

// Rows of [what, call without a, same call with a, the line's name].
const rows = [
  ['drawSegment', () => dn.drawSegment(P(0, 0), P(10, 10), 6, rgb), () => dn.drawSegment(P(0, 0), P(10, 10), 6, rgba),
   'cc.DrawNode.drawSegment'],
  ['drawDot', () => dn.drawDot(P(0, 0), 4, rgb), () => dn.drawDot(P(0, 0), 4, rgba), 'cc.DrawNode.drawDot'],
  ['drawPoly (hand-written)', () => dn.drawPoly([P(0, 0), P(5, 0), P(0, 5)], rgba, 1, rgb),
   () => dn.drawPoly([P(0, 0), P(5, 0), P(0, 5)], rgba, 1, rgba), 'cc.DrawNode.drawPoly'],
  ['LayerColor.create (a chain)', () => cc.LayerColor.create(rgb, 100, 100), () => cc.LayerColor.create(rgba, 100, 100),
   'cc.LayerColor.create'],
  ['ccui.Text.setTextColor', () => text.setTextColor(rgb), () => text.setTextColor(rgba), 'ccui.Text.setTextColor'],
  ['an alpha that reads undefined', () => dn.drawLine(P(0, 0), P(1, 1), { r: 1, g: 2, b: 3, a: undefined }),
   () => dn.drawLine(P(0, 0), P(1, 1), { r: 1, g: 2, b: 3, a: 0 }), 'cc.DrawNode.drawLine'],
];

for (const [what, without, withAlpha, name] of rows) {
  __test.takeLog();
  withAlpha();
  assertEq(told(__test.takeLog()), [], what + ': a colour with a says nothing');
  without();
  assertEq(told(__test.takeLog()), [line(name)], what + ': the first call without a');
  without();
  without();
  assertEq(told(__test.takeLog()), [], what + ': once per native');
}

// The conversion stays: the missing alpha is 0.
const layer = cc.LayerColor.create({ r: 0, g: 255, b: 0 }, 100, 100);
assertEq(layer.getOpacity(), 0, 'LayerColor without a is transparent');
assertEq(cc.LayerColor.create(rgba, 10, 10).getOpacity(), 255);

// A three-component colour never asks for a; nor does the clear colour.
__test.takeLog();
label.setColor({ r: 1, g: 2, b: 3 });
new cc.Sprite().setColor({ r: 1, g: 2, b: 3 });
cc.Director.getInstance().setClearColor({ r: 0, g: 0, b: 120 });
assertEq(told(__test.takeLog()), [], 'no line for Color3B or the clear colour');

// A getter that runs script (and frees the node it draws into) while the
// colour converts: the call goes on, and the line comes once.
{
  const victim = new cc.DrawNode();
  victim.retain();
  const hostile = {
    r: 1, g: 2, b: 3,
    get a() { victim.release(); __test.gc(); return undefined; },
  };
  __test.takeLog();
  victim.drawCircle(P(0, 0), 5, 0, 8, false, hostile);
  assertEq(told(__test.takeLog()), [line('cc.DrawNode.drawCircle')]);
}
