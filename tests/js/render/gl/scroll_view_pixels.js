// The extension's scroll view and table view drawn into render textures and
// read back pixel by pixel (run under a virtual X server): while clipping to
// bounds (the default) their content shows only inside the view rectangle,
// scrolled to any offset, moved and scaled, nested in other clips (a
// scissor layout, a stencil clipping node, another scroll view) and with a
// sibling drawn after them unclipped; with clipping off it spills over.
// Then random nests of clips against an oracle: what shows is the
// intersection of the rectangles on screen.
require('render/gl/pixel_helpers.js');
assertEq(__draw.makeGLContext(), true, 'a GL context under the X server');
cc.Director.getInstance().setProjection(0);  // orthographic over the window size
const color = (r, g, b, a = 255) => ({ r, g, b, a });
const size = (width, height) => ({ width, height });
const YELLOW = [255, 255, 0, 255];
const GREY = [100, 100, 100, 255];

// A scroll view of w x h at (x, y) whose container is a yellow square of
// 64 x 64 around it: whatever shows of it is the clip.
function scrollView(x, y, w, h) {
  const content = cc.LayerColor.create(color(255, 255, 0), 64, 64);
  const view = cc.ScrollView.create(size(w, h), content);
  view.setPosition(x, y);
  view.setContentOffset({ x: -x, y: -y });  // the square at the render texture's origin
  return view;
}

// --- the view rectangle, clipping on (the default) and off
{
  const view = scrollView(10, 20, 30, 20);  // 10..40 x 20..40
  assertEq(view.isClippingToBounds(), true, 'clipping to bounds by default');
  const after = cc.LayerColor.create(color(255, 255, 255), 8, 8);
  after.setPosition(52, 52);
  const inside = [['inside', 25, 30, YELLOW], ['inner corner', 11, 21, YELLOW], ['far inner corner', 39, 39, YELLOW]];
  checkPixels(drawn([view, after]), inside.concat([
    ['left of it', 8, 30, BLACK], ['right of it', 42, 30, BLACK], ['above', 25, 42, BLACK], ['below', 25, 18, BLACK],
    ['a sibling drawn after, unclipped', 56, 56, WHITE]]), 'scroll view clipping');
  view.setClippingToBounds(false);
  checkPixels(drawn([view]), inside.concat([['left of it', 8, 30, YELLOW], ['above', 25, 42, YELLOW]]),
              'scroll view not clipping');
}

// --- a table of 300 x 200 scaled down by 5 (60 x 40 at (2, 10)), rows of 50
// in two colours, scrolled to half a row: the rows cut at the view's edges
{
  const ROW = 50, PINK = color(255, 0, 255), TEAL = color(0, 255, 255);
  const source = {
    numberOfCellsInTableView() { return 500; },
    cellSizeForTable() { return size(300, ROW); },
    tableCellAtIndex(table, idx) {
      let cell = table.dequeueCell();
      if (!cell) {
        cell = new cc.TableViewCell();
        cell.addChild(cc.LayerColor.create(PINK, 300, ROW), 0, 1);
      }
      cell.getChildByTag(1).setColor(idx % 2 ? TEAL : PINK);
      return cell;
    },
  };
  const holder = cc.Node.create();
  holder.setScale(0.2);
  holder.setPosition(2, 10);
  const table = cc.TableView.create(source, size(300, 200));
  table.setVerticalFillOrder(cc.TABLEVIEW_FILL_TOPDOWN);
  table.reloadData();
  holder.addChild(table);
  // Half a row down from the top: rows 0 (its lower half) to 4 (its upper half) show.
  const top = table.minContainerOffset();
  table.setContentOffset({ x: 0, y: top.y + ROW / 2 });
  const rows = table.getContainer().getChildren().map((c) => c.getIdx()).sort((a, b) => a - b);
  assertEq(rows, [0, 1, 2, 3, 4], 'the rows on show');
  const header = cc.LayerColor.create(color(100, 100, 100), 64, 14);
  header.setPosition(0, 50);  // just above the table: 50..64
  const picture = drawn([header, holder]);
  // Row k's band on screen: the view's top (50) less 5 per half row.
  checkPixels(picture, [['row 0, its lower half', 30, 48, [255, 0, 255, 255]],
                        ['row 1', 30, 43, [0, 255, 255, 255]],
                        ['row 4, its upper half', 30, 12, [255, 0, 255, 255]],
                        ['the header above, not drawn over', 30, 52, GREY],
                        ['below the table', 30, 8, BLACK], ['right of it', 63, 30, BLACK]], 'a table scrolled half a row');
}

// --- nested in other clips: only where both show
const STENCIL = 0, SCISSOR = 1;
function layout(x, y, w, h, type) {
  const l = ccui.Layout.create();
  l.setContentSize(size(w, h));
  l.setPosition(x, y);
  l.setClippingType(type);
  l.setClippingEnabled(true);
  return l;
}
function clipper(x, y, w, h) {
  const stencil = cc.DrawNode.create();
  stencil.drawSolidRect({ x, y }, { x: x + w, y: y + h }, color(255, 255, 255));
  return cc.ClippingNode.create(stencil);
}
const nests = [
  ['in a scissor layout', () => layout(0, 0, 30, 64, SCISSOR)],
  ['in a stencil layout', () => layout(0, 0, 30, 64, STENCIL)],
  ['in a clipping node', () => clipper(0, 0, 30, 64)],
  ['in another scroll view', () => {
    const outer = cc.ScrollView.create(size(30, 64), cc.Node.create());
    outer.setContentOffset({ x: 0, y: 0 });
    return outer;
  }],
];
for (const [name, make] of nests) {
  const outer = make();
  const view = scrollView(10, 20, 30, 20);  // 10..40 x 20..40; the outer clip ends at x 30
  (outer.getContainer ? outer.getContainer() : outer).addChild(view);
  checkPixels(drawn([outer]), [['in both', 20, 30, YELLOW], ['in the view only', 35, 30, BLACK],
                               ['in the outer clip only', 20, 10, BLACK]], 'a scroll view ' + name);
}

// --- moved and scaled: the clip follows the view to its place
{
  const view = scrollView(5, 5, 10, 10);
  const parent = cc.Node.create();
  parent.setScale(2);  // the view covers 10..30 on screen
  parent.addChild(view);
  checkPixels(drawn([parent]), [['inside the scaled view', 28, 28, YELLOW], ['past it', 32, 20, BLACK],
                                ['below it', 20, 8, BLACK]], 'a scaled scroll view');
}

// --- random nests of scroll views, scissor layouts and clipping nodes,
// moved and scaled: every pixel shows the content exactly where it lies
// inside every clip around it (a pixel's centre in each box on screen)
{
  let seed = 20240611;
  const random = () => ((seed = (seed * 1103515245 + 12345) & 0x7fffffff) / 0x80000000);
  const int = (lo, hi) => lo + Math.floor(random() * (hi - lo + 1));
  for (let round = 0; round < 12; ++round) {
    let parent = null, root = null;
    let scale = 1, ox = 0, oy = 0;  // the parent's space on screen: screen = o + scale * local
    const boxes = [];
    const depth = int(1, 3);
    for (let d = 0; d < depth; ++d) {
      const kind = d === depth - 1 ? 0 : int(0, 2);  // the innermost is a scroll view
      const x = int(0, 20), y = int(0, 20), w = int(6, 40), h = int(6, 40);
      let node, inner;
      if (kind === 0) {
        node = cc.ScrollView.create(size(w, h), cc.Node.create());
        node.setPosition(x, y);
        inner = node.getContainer();
      } else if (kind === 1) {
        node = layout(x, y, w, h, SCISSOR);
        inner = node;
      } else {
        node = clipper(x, y, w, h);
        inner = node;
      }
      const s = int(0, 3) ? 1 : 2;
      const holder = cc.Node.create();
      holder.setScale(s);
      holder.addChild(node);
      if (parent) parent.addChild(holder); else root = holder;
      // The box on screen, then the space of what goes inside it.
      scale *= s;
      boxes.push([ox + scale * x, oy + scale * y, scale * w, scale * h]);
      if (kind === 0 || kind === 1) { ox += scale * x; oy += scale * y; }
      parent = inner;
    }
    // The content: a yellow layer over the whole texture, wherever its parent is.
    const content = cc.LayerColor.create(color(255, 255, 0), 64 / scale, 64 / scale);
    content.setPosition(-ox / scale, -oy / scale);
    parent.addChild(content);
    const rt = drawn([root]);
    let wrong = [];
    for (let py = 0; py < 64; py += 3) {
      for (let px = 0; px < 64; px += 3) {
        const cx = px + 0.5, cy = py + 0.5;
        const shown = boxes.every(([bx, by, bw, bh]) => cx > bx && cx < bx + bw && cy > by && cy < by + bh);
        // Pixels on a box's edge may go either way.
        const edge = boxes.some(([bx, by, bw, bh]) => Math.abs(cx - bx) < 1 || Math.abs(cx - bx - bw) < 1 ||
                                                      Math.abs(cy - by) < 1 || Math.abs(cy - by - bh) < 1);
        if (edge) continue;
        const got = __render.pixel(rt, px, py);
        if (!near(got, shown ? YELLOW : BLACK)) wrong.push(`(${px}, ${py}) ${JSON.stringify(got)}`);
      }
    }
    assertEq(wrong, [], 'nest ' + round + ' of ' + JSON.stringify(boxes) + ': the pixels outside the oracle');
  }
}
assertEq(__test.takeReportedErrors(), [], 'no script error');
