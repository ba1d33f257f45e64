// Logs that grow a line at a time: a ccui.Text in a ccui.ScrollView,
// anchored at its bottom, given its whole text again with each line (then
// the inner container's size), and a wrapped chat label appended from every
// frame. Each keeps every line, in order, one line's height more per line,
// whatever characters the lines hold (one-byte, two-byte, astral, a lone
// surrogate, which shows as U+FFFD).
require('labels/labels_helpers.js');
const pt = (x, y) => ({ x, y }), size = (width, height) => ({ width, height });

const lines = [
  (i) => 'stroke ' + i + ': 340 points, red',
  (i) => 'caf\u00e9 ' + i + ' \u00ff',
  (i) => '\u20ac ' + i + ' \u4e2d\u6587',
  (i) => 'star ' + i + ' \ud83d\ude00',
  (i) => 'lone ' + i + ' \ud83d',
];
const shown = (t) => t.replace(/[\ud800-\udbff](?![\udc00-\udfff])|(^|[^\ud800-\udbff])[\udc00-\udfff]/g, (m, p) =>
  (p || '') + '\ufffd');

(async () => {
  __test.openView(480, 320);
  const scene = new cc.Scene();
  cc.Director.getInstance().runWithScene(scene);

  // --- the log in a scroll view
  const sv = new ccui.ScrollView();
  sv.setContentSize(size(400, 300));
  sv.setDirection(1);  // vertical
  const log = ccui.Text.create('', 'Arial', 14);
  log.setAnchorPoint(pt(0, 0));
  log.setPosition(pt(0, 0));
  sv.addChild(log);
  scene.addChild(sv);
  const lineHeight = cc.Label.createWithSystemFont('x', 'Arial', 14).getLineHeight();
  let text = '';
  for (let i = 0; i < 3000; ++i) {
    text += (i ? '\n' : '') + lines[i % lines.length](i);
    log.setString(text);
    sv.setInnerContainerSize(size(400, Math.max(300, log.getContentSize().height)));
    if (i % 500 === 0 || i > 2990) {
      await runFrames(1);
      assertEq(log.getContentSize().height, lineHeight * (i + 1), 'the log of ' + (i + 1) + ' lines: its height');
    }
  }
  assertEq(log.getString(), shown(text), 'the log holds every line');
  assertEq(sv.getInnerContainerSize().height, lineHeight * 3000, 'the inner container as high as the log');
  assertEq(log.getVirtualRenderer().getStringNumLines(), 3000, 'its label has every line');

  // --- the chat label, appended every frame
  const chat = cc.Label.createWithSystemFont('', 'Arial', 14);
  chat.setDimensions(300, 0);
  scene.addChild(chat);
  let said = '', n = 0;
  scene.update = function () {
    said += (n ? '\n' : '') + lines[n % lines.length](n) + ' and a few words more to wrap the line';
    ++n;
    chat.setString(said);
  };
  scene.scheduleUpdate();
  await runFrames(600);
  scene.unscheduleUpdate();
  assert(n >= 600, 'appended every frame: ' + n);
  assertEq(chat.getString(), shown(said), 'the chat holds every line');
  // Each message wraps to the same number of lines as it does alone.
  let wrapped = 0;
  for (let i = 0; i < n; ++i) {
    const alone = cc.Label.createWithSystemFont(lines[i % lines.length](i) + ' and a few words more to wrap the line',
                                                'Arial', 14);
    alone.setDimensions(300, 0);
    wrapped += alone.getStringNumLines();
  }
  assertEq(chat.getStringNumLines(), wrapped, 'the chat wraps as its messages alone do');
})();
