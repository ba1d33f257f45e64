// The game of bench_lookups_in_flight.sh (its placeholders are filled in by
// the script): RATE requests a second to host names of their own, each
// aborted HOLD_MS after it was sent, and, every HEALTHY_MS, a request to a
// fresh name that the name server answers at once, timed from send() to its
// end (those sent in the first WARM_MS, while the program starts, are not
// timed). The names of the dropped requests are PREFIX-<n>.test ("never" ones
// are never answered, "nx" ones have no address). Once a second it logs
// "scene: <seconds> s, <sent> sent, healthy <ok> ok <failed> failed, longest
// frame <ms> ms"; after SECONDS it logs "healthy trips: <ms> <ms> ..." and
// "scene done". With GC_MS it asks for a collection that often. Nothing
// here is a test.
var PORT = @HTTP_PORT@;
var RATE = @RATE@;
var HOLD_MS = @HOLD_MS@;
var HEALTHY_MS = @HEALTHY_MS@;
var PREFIX = '@PREFIX@';
var SECONDS = @SECONDS@;
var GC_MS = @GC_MS@;
var WARM_MS = 2000;
var director = cc.Director.getInstance();
var scene = new cc.Scene();
var label = cc.LabelTTF.create('lookups in flight', 'DejaVu Sans', 18);
label.setPosition(160, 120);
scene.addChild(label);
var started = Date.now();
var lastReport = started;
var lastFrame = started;
var lastHealthy = started;
var lastGC = started;
var sent = 0;
var held = [];
var healthy = { ok: 0, failed: 0, n: 0 };
var trips = [];
var longestFrame = 0;
var done = false;

function dropped() {
  var x = new XMLHttpRequest();
  x.open('GET', 'http://' + PREFIX + '-' + sent + '.test:' + PORT + '/text');
  x.send();
  sent++;
  held.push({ x: x, at: Date.now() });
}

function healthyRequest() {
  var x = new XMLHttpRequest();
  var at = Date.now();
  var url = 'http://ok-' + started + '-' + healthy.n++ + '.test:' + PORT + '/text';
  x.onreadystatechange = function () {
    if (x.readyState !== 4) return;
    if (x.status === 200) {
      healthy.ok++;
      if (!done && at - started >= WARM_MS) trips.push(Date.now() - at);
    } else {
      healthy.failed++;
      console.log('healthy request failed: ' + url + ' status ' + x.status);
    }
  };
  x.open('GET', url);
  x.send();
}

scene.update = function () {
  var now = Date.now();
  longestFrame = Math.max(longestFrame, now - lastFrame);
  lastFrame = now;
  if (done) return;
  var due = Math.floor((now - started) * RATE / 1000) - sent;
  for (var i = 0; i < due; i++) dropped();
  while (held.length && now - held[0].at >= HOLD_MS) held.shift().x.abort();
  if (now - lastHealthy >= HEALTHY_MS) {
    lastHealthy = now;
    healthyRequest();
  }
  if (GC_MS > 0 && now - lastGC >= GC_MS) {
    lastGC = now;
    __jsc__.garbageCollect();
  }
  if (now - lastReport >= 1000) {
    console.log('scene: ' + ((now - started) / 1000).toFixed(1) + ' s, ' + sent + ' sent, healthy ' + healthy.ok +
                ' ok ' + healthy.failed + ' failed, longest frame ' + longestFrame + ' ms');
    lastReport = now;
    longestFrame = 0;
  }
  if (now - started >= SECONDS * 1000) {
    done = true;
    console.log('healthy trips: ' + trips.join(' '));
    console.log('scene done');
  }
};
scene.scheduleUpdate();
director.runWithScene(scene);
