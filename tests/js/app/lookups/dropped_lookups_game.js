// The game of run_dropped_lookups_test.sh (@HTTP_PORT@ is the test peer's
// port): 500 requests a second to host names the name server never answers,
// every other one to one name and the rest each to a name of its own, each
// aborted 0.5 s after it was sent; beside them, every 6th frame, a request to
// 127.0.0.1 and one to a name of /etc/hosts, which must all succeed. Once a
// second it logs what it sent, what came back, its longest frame and its
// slowest healthy round trip ("scene: ..."); a healthy request that fails
// logs "healthy request failed: ...".
var PORT = @HTTP_PORT@;
var RATE = 500;
var HOLD_MS = 500;
var director = cc.Director.getInstance();
var scene = new cc.Scene();
var started = Date.now();
var lastReport = started;
var lastFrame = started;
var sent = 0;
var own = 0;
var held = [];
var healthy = { ok: 0, failed: 0 };
var longestFrame = 0;
var slowestTrip = 0;
var frames = 0;

function dropped() {
  var name = sent % 2 ? 'never-scene.test' : 'never-scene-' + own++ + '.test';
  var x = new XMLHttpRequest();
  x.open('GET', 'http://' + name + ':' + PORT + '/text');
  x.send();
  sent++;
  held.push({ x: x, at: Date.now() });
}

function healthyTo(url) {
  var x = new XMLHttpRequest();
  var at = Date.now();
  x.onreadystatechange = function () {
    if (x.readyState !== 4) return;
    if (x.status === 200) {
      healthy.ok++;
      slowestTrip = Math.max(slowestTrip, Date.now() - at);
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
  frames++;
  var due = Math.floor((now - started) * RATE / 1000) - sent;
  for (var i = 0; i < due; i++) dropped();
  while (held.length && now - held[0].at >= HOLD_MS) held.shift().x.abort();
  if (frames % 6 === 0) {
    healthyTo('http://127.0.0.1:' + PORT + '/text');
    healthyTo('http://hosts-file.example:' + PORT + '/text');
  }
  if (now - lastReport >= 1000) {
    console.log('scene: ' + sent + ' dropped requests sent, healthy ' + healthy.ok + ' ok ' + healthy.failed +
                ' failed, ' + frames + ' frames, longest frame ' + longestFrame + ' ms, slowest healthy trip ' +
                slowestTrip + ' ms');
    lastReport = now;
    longestFrame = 0;
    slowestTrip = 0;
  }
};
scene.scheduleUpdate();
director.runWithScene(scene);
