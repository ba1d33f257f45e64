// A relative layout whose children each stand against the next sibling by
// name: the chain is as long as the layout has children (70 000 here, made
// by the test) and is placed without the stack, far end first. Rings of
// names end where they close; a widget naming itself stands against the
// layout. Hostile names clear and lay out the box while they are converted.
const R = { PARENT_LEFT_BOTTOM: 7, LOCATION_ABOVE_LEFTALIGN: 10 };

function widget(name, to, align) {
  const w = ccui.Widget.create();
  w.setContentSize({ width: 1, height: 1 });   // anchored at its centre
  const p = ccui.RelativeLayoutParameter.create();
  p.setAlign(align);
  p.setRelativeName(name);
  if (to) p.setRelativeToWidgetName(to);
  w.setLayoutParameter(p);
  return w;
}
const at = (w) => [w.getPosition().x, w.getPosition().y];

// Widget i stands above widget i + 1; the last on the layout's bottom left.
{
  const N = 70000;
  const box = ccui.RelativeBox.create({ width: 10, height: 10 });
  const widgets = [];
  for (let i = 0; i < N; ++i)
    widgets.push(widget('w' + i, i + 1 < N ? 'w' + (i + 1) : '', i + 1 < N ? R.LOCATION_ABOVE_LEFTALIGN : R.PARENT_LEFT_BOTTOM));
  for (const w of widgets) box.addChild(w);
  box.forceDoLayout();
  assertEq([at(widgets[N - 1]), at(widgets[N - 2]), at(widgets[0])], [[0.5, 0.5], [0.5, 1.5], [0.5, N - 0.5]],
           'a chain of ' + N + ' siblings is placed from its far end');
}

const CASES = [
  // [title, [name, relative-to name, align] per child, positions after forceDoLayout]
  ['a ring of three: each placed after the one it names, the ring cut where it closes',
   [['a', 'b', R.LOCATION_ABOVE_LEFTALIGN], ['b', 'c', R.LOCATION_ABOVE_LEFTALIGN], ['c', 'a', R.LOCATION_ABOVE_LEFTALIGN]],
   [[0, 3], [0, 2], [0, 1]]],
  ['a widget naming itself stands against the layout',
   [['me', 'me', R.LOCATION_ABOVE_LEFTALIGN]], [[0.5, 10.5]]],
  ['two widgets of one name: the first is the one named',
   [['x', '', R.PARENT_LEFT_BOTTOM], ['x', '', R.LOCATION_ABOVE_LEFTALIGN], ['y', 'x', R.LOCATION_ABOVE_LEFTALIGN]],
   [[0.5, 0.5], [0.5, 10.5], [0.5, 1.5]]],
  ['a ring entered from its middle, with a tail hanging on it',
   [['t', 'p', R.LOCATION_ABOVE_LEFTALIGN], ['p', 'q', R.LOCATION_ABOVE_LEFTALIGN], ['q', 'p', R.LOCATION_ABOVE_LEFTALIGN]],
   [[0, 3], [0, 2], [0, 1]]],
];
for (const [title, children, expected] of CASES) {
  const box = ccui.RelativeBox.create({ width: 10, height: 10 });
  const widgets = children.map(([name, to, align]) => widget(name, to, align));
  for (const w of widgets) { w.setPosition(0, 0); box.addChild(w); }
  box.forceDoLayout();
  assertEq(widgets.map(at), expected, title);
}

// Names converted by script that empties the box and lays it out meanwhile.
{
  const box = ccui.RelativeBox.create({ width: 10, height: 10 });
  box.addChild(widget('a', '', R.PARENT_LEFT_BOTTOM));
  const p = ccui.RelativeLayoutParameter.create();
  p.setAlign(R.LOCATION_ABOVE_LEFTALIGN);
  p.setRelativeToWidgetName({ toString() { box.removeAllChildren(); box.forceDoLayout(); __test.gc(); return 'a'; } });
  assertEq(p.getRelativeToWidgetName(), 'a');
  const a = widget('a', '', R.PARENT_LEFT_BOTTOM), b = ccui.Widget.create();
  b.setContentSize({ width: 1, height: 1 });
  b.setLayoutParameter(p);
  box.addChild(b);
  box.addChild(a);
  box.forceDoLayout();
  assertEq([at(a), at(b)], [[0.5, 0.5], [0.5, 1.5]], 'a sibling named later is placed first');
  assertThrows(() => p.setRelativeToWidgetName({ toString() { box.removeAllChildren(); throw new Error('no name'); } }),
               'no name');
  box.forceDoLayout();
  assertEq(box.getChildrenCount(), 0);
}
