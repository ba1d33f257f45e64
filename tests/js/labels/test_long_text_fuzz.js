// Labels and text fields edited at random the ways that lay out and gather
// only what changed (typing, Backspace, pastes of random bytes, insertText
// with counts that cut characters, texts that share their start), between
// changes of font, size, box, wrapping, kerning and effect, with frames
// drawn in between; listeners, delegates and argument conversions that call
// back into the fields and labels destructively while they are being
// edited. Every field's text stays a string of whole characters, and a
// label laid out where its text changed measures what it measures when laid
// out anew. Fixed seed, bounded number of calls.
require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0x7E57F1E1);
const pick = random.pick;
const F = __test.env('LV_TEST_SOURCE_DIR') + '/js/labels/fixtures/';
__test.openView(480, 320);

const pieces = ['a', 'W', ' ', '  ', 'é', '€', '😀', 'word ', '\n', 'ii', 'Vo', '0', '9', '42', '日本'];
function text(most) {
  let s = '';
  for (let k = Math.floor(random() * most); k > 0; --k) s += pick(pieces);
  return s;
}
function bytes() {
  const out = [];
  for (let k = Math.floor(random() * 12); k > 0; --k)
    out.push(random() < 0.5 ? pick([0x61, 0x20, 0x0a, 0xc3, 0xa9, 0xe2, 0x82, 0xac, 0xf0, 0x9f, 0x98, 0x80])
                            : Math.floor(random() * 256));
  return out;
}
// A text is whole characters: no lone surrogate.
function whole(s) { return typeof s === 'string' && !/[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(^|[^\uD800-\uDBFF])[\uDC00-\uDFFF]/.test(s); }

(async function () {
  const scene = cc.Scene.create();
  cc.Director.getInstance().runWithScene(scene);
  await runFrames(1);

  let labels = [], fields = [];
  function refill() {
    for (const n of labels.concat(fields.map((f) => f.node))) { try { n.removeFromParent(); } catch (e) { /* gone */ } }
    labels = [
      cc.Label.createWithSystemFont(text(20), 'Arial', 14),
      cc.Label.createWithSystemFont(text(40), 'Arial', 12, { width: 90, height: 0 }, 1, 0),
      cc.Label.prototype.createWithTTF({ fontFilePath: 'no-such.ttf', fontSize: 16 }, text(20), 2, 120),
      cc.Label.createWithBMFont(F + 'digits.fnt', '0123 45\n6789'),
      cc.Label.createWithCharMap(F + 'digits_map.plist'),
    ].filter((l) => l);
    labels[2].enableOutline({ r: 255, g: 0, b: 0, a: 255 }, 2);
    labels[0].enableShadow({ r: 0, g: 0, b: 0, a: 255 }, { width: 2, height: -2 }, 0);
    for (const l of labels) { l.setPosition(random() * 480, random() * 320); scene.addChild(l); }
    const tf = ccui.TextField.create('here', 'Arial', 16);
    const box = ccui.EditBox.create({ width: 120, height: 30 }, ccui.Scale9Sprite.create());
    const ttf = cc.TextFieldTTF.create('ttf', 'Arial', 16);
    fields = [
      { node: tf, read: () => tf.getString(), attach: () => tf.attachWithIME(), typed: tf.getVirtualRenderer() },
      { node: box, read: () => box.getString(), attach: () => box.getVirtualRenderer().attachWithIME(),
        typed: box.getVirtualRenderer() },
      { node: ttf, read: () => ttf.getString(), attach: () => ttf.attachWithIME(), typed: null },
    ];
    for (const f of fields) { f.node.setPosition(random() * 480, random() * 320); scene.addChild(f.node); }
    // Listeners that change or drop what is being typed into.
    const harm = () => {
      const f = pick(fields), l = pick(labels);
      try {
        pick([() => f.node.removeFromParent(), () => l.setString(text(30)), () => __test.gc(),
              () => f.typed && f.typed.setString(text(8)), () => pick(fields).attach(),
              () => tf.setMaxLengthEnabled(random() < 0.5), () => tf.setMaxLength(Math.floor(random() * 20)),
              () => tf.setPasswordEnabled(random() < 0.5), () => tf.setFontSize(8 + Math.floor(random() * 20)),
              () => ttf.setSecureTextEntry(random() < 0.5), () => l.setDimensions(random() * 100, 0),
              () => __test.type(pick(['x', '\b', 'é']))])();
      } catch (e) { /* gone */ }
    };
    tf.addEventListener(harm);
    box.setDelegate({ editBoxTextChanged: harm, editBoxEditingDidEnd: harm, editBoxReturn: harm });
  }
  refill();

  // Values whose conversion changes the node being edited.
  const hostile = () => pick([
    { toString() { pick(labels).setString(text(10)); return text(5); } },
    { toString() { const f = pick(fields); if (f.typed) f.typed.insertText('\u00e9', 1); return 'é😀'; } },
    { valueOf() { pick(fields).node.removeFromParent(); __test.gc(); return Math.floor(random() * 6); } },
    { valueOf() { pick(labels).setString(''); return 3; } },
  ]);

  for (let round = 0; round < 40; ++round) {
    for (let k = 0; k < 30; ++k) {
      const f = pick(fields), l = pick(labels);
      try {
        pick([
          () => { f.attach(); __test.paste(bytes()); },
          () => { f.attach(); __test.type(text(4) + pick(['', '\b', '\b\b\b', '\n'])); },
          () => f.typed && f.typed.insertText(random() < 0.3 ? hostile() : text(6), random() < 0.3 ? hostile() : Math.floor(random() * 9)),
          () => f.typed && f.typed.deleteBackward(),
          () => l.setString(l.getString() + text(5)),
          () => l.setString(l.getString().slice(0, Math.max(0, l.getString().length - 1 - Math.floor(random() * 4)))),
          () => { const s = l.getString(), at = Math.floor(random() * (s.length + 1)); l.setString(s.slice(0, at) + text(6)); },
          () => l.setString(random() < 0.5 ? hostile() : text(50)),
          () => l.setAdditionalKerning(pick([0, 1, -3])),
          () => l.setLineHeight(pick([0, 18, 30])),
          () => l.setLineBreakWithoutSpace(random() < 0.5),
          () => l.setMaxLineWidth(pick([0, 40, 150])),
          () => l.setAlignment(pick([0, 1, 2]), pick([0, 1, 2])),
          () => l.setClipMarginEnabled(random() < 0.5),
          () => (random() < 0.5 ? l.enableGlow({ r: 0, g: 255, b: 0, a: 255 }) : l.disableEffect()),
          () => l.getLetter(Math.floor(random() * 20)),
          () => l.setSystemFontSize(pick([10, 14, 22])),
        ])();
      } catch (e) { /* a hostile conversion threw, or the node is gone */ }
    }
    // What the fields hold is a string of whole characters.
    for (const f of fields) {
      let got;
      try { got = f.read(); } catch (e) { continue; /* freed by a hostile call */ }
      assert(whole(got), 'a field holds whole characters: ' + JSON.stringify(got));
    }
    // A label laid out where its text changed measures as one laid out anew
    // (a change of kerning back and forth lays it out whole).
    for (const l of labels) {
      try { l.getString(); } catch (e) { continue; /* freed by a hostile call */ }
      const size = l.getContentSize(), lines = l.getStringNumLines();
      const kerning = l.getAdditionalKerning();
      l.setAdditionalKerning(kerning + 1);
      l.setAdditionalKerning(kerning);
      assertEq([l.getContentSize(), l.getStringNumLines()], [size, lines], 'laid out anew: ' + JSON.stringify(l.getString()));
    }
    await runFrames(1);
    if (round % 8 === 7) {
      __test.gc();
      refill();
    }
  }
  __test.takeReportedErrors();
  __test.takeLog();
})().catch((e) => { __test.fail(String(e) + '\n' + (e && e.stack)); });
