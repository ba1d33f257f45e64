// The looping games of run_hung_natives_test.sh: ROW (set on the line before)
// names the native a scheduled callback loops through, each call of which
// runs `spin`; ROW 'all' runs every row in turn, one every few frames.
var d = cc.Director.getInstance();
var scene = new cc.Scene();
d.runWithScene(scene);
var calls = 0;
function spin() { if (++calls === 1) lv._createDirectory('marks/looping'); for (;;) {} }
var spinInRequire = spin;
var rows = {
  enumerate: function () {
    var p = new cc.Node();
    scene.addChild(p);
    for (var i = 0; i < 3; i++) { var c = new cc.Node(); c.setName('x'); p.addChild(c); }
    return function () { p.enumerateChildren('x', spin); };
  },
  eachBody: function () {
    var s = new cp.Space();
    for (var i = 0; i < 3; i++) s.addBody(new cp.Body(1, 1));
    return function () { s.eachBody(spin); };
  },
  preSolve: function () {
    var s = new cp.Space();
    for (var i = 0; i < 3; i++) {
      var b = s.addBody(new cp.Body(1, 1));
      b.setPos({ x: i * 5, y: 0 });
      s.addShape(new cp.CircleShape(b, 10, { x: 0, y: 0 }));
    }
    s.addCollisionHandler(0, 0, null, spin, null, null);
    return function () { s.step(1 / 60); };
  },
  removal: function () {
    return function () {
      var p = new cc.Node();
      scene.addChild(p);
      for (var i = 0; i < 3; i++) {
        var c = new cc.Node();
        c.onExit = function () { cc.Node.prototype.onExit.call(this); spin(); };
        p.addChild(c);
      }
      p.removeAllChildren();
    };
  },
  listeners: function () {
    var disp = d.getEventDispatcher();
    for (var i = 0; i < 3; i++) disp.addEventListenerWithFixedPriority(cc.EventListenerCustom.create('spin', spin), i + 1);
    return function () { disp.dispatchEvent(new cc.EventCustom('spin')); };
  },
  actions: function () {
    for (var i = 0; i < 3; i++) {
      var n = new cc.Node();
      scene.addChild(n);
      n.runAction(cc.CallFunc.create(spin));
    }
    return null;
  },
  require: function () {
    return function () { try { require('spin_required.js'); } catch (e) {} };
  },
  // A job after the stopped one waits for the next frame's round.
  promise: function () {
    Promise.resolve().then(spin);
    Promise.resolve().then(function () { lv._createDirectory('marks/promise-later'); });
    return null;
  },
};

// Runs one row: a body is looped over for ever by one scheduled call.
function start(name) {
  var body = rows[name]();
  if (!body) return;
  var ran = false;
  var target = {};
  d.getScheduler().scheduleCallbackForTarget(target, function () {
    if (ran) return;
    ran = true;
    for (;;) body();
  });
}

var frames = 0;
var names = Object.keys(rows);
d.getScheduler().scheduleCallbackForTarget(this, function () {
  ++frames;
  if (ROW !== 'all') {
    if (frames === 10) start(ROW);
    return;
  }
  // Every row in turn; then a mark with the number of calls that ran.
  var k = (frames - 10) / 20;
  if (k === Math.floor(k) && k >= 0 && k < names.length) start(names[k]);
  if (k === names.length) lv._createDirectory('marks/done-' + calls);
});
