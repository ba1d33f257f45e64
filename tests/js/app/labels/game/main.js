// 200 labels of each kind a game makes, in one font and size, made in the
// entry script as a menu or a score list would be: each kind's 200 stacked
// on one row of the window (so the row shows one label's text, in red), the
// rows from the top. One line a kind ("labels: KIND: 200 made in N ms"),
// then "labels: ready" once they are drawn; the test reads the rows from a
// screenshot.
var director = cc.Director.getInstance();
var scene = new cc.Scene();
var TEXT = 'stroke 12: 340 points, red';
var RED = { r: 255, g: 0, b: 0, a: 255 };
director.setClearColor({ r: 0, g: 0, b: 0, a: 255 });

var kinds = [
  ['cc.LabelTTF', function () { return cc.LabelTTF.create(TEXT, 'Arial', 13); }],
  ['cc.Label', function () { return cc.Label.createWithSystemFont(TEXT, 'Arial', 13); }],
  ['ccui.Text', function () { return ccui.Text.create(TEXT, 'Arial', 13); }],
  ['ccui.TextField', function () { return ccui.TextField.create(TEXT, 'Arial', 13); }],
  ['cc.LabelBMFont', function () { return cc.LabelBMFont.create('ABC ABC ABC', 'res/glyphs.fnt'); }],
  ['ccui.RichText', function () {
    var r = new ccui.RichText();
    r.pushBackElement(ccui.RichElementText.create(1, RED, 255, TEXT, 'Arial', 13));
    r.formatText();
    return r;
  }],
];

kinds.forEach(function (kind, row) {
  var t0 = Date.now();
  for (var i = 0; i < 200; ++i) {
    var label = kind[1]();
    label.setAnchorPoint({ x: 0, y: 0.5 });
    label.setPosition({ x: 20, y: 370 - row * 50 });
    if (label.setFontFillColor) label.setFontFillColor(RED);
    else if (label.setColor) label.setColor(RED);
    if (label.setTextColor) label.setTextColor(RED);
    if (label.setPlaceHolderColor) label.setPlaceHolderColor(RED);
    scene.addChild(label);
  }
  cc.log('labels: ' + kind[0] + ': 200 made in ' + (Date.now() - t0) + ' ms');
});

var frames = 0;
scene.update = function () {
  if (++frames === 10) cc.log('labels: ready');
};
scene.scheduleUpdate();
director.runWithScene(scene);
