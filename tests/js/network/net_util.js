// Shared by the network script tests: where the test peers listen, and waits
// measured in wall-clock time (the runner's frames take no time of their own).
var NET = (function () {
  var file = __test.env('LV_NET_PORTS_FILE');
  var text = file ? __test.readFile(file) : null;
  if (!text) throw new Error('the network test peers are not running (LV_NET_PORTS_FILE=' + file + ')');
  var p = JSON.parse(text);
  return {
    http: 'http://127.0.0.1:' + p.http,
    ws: 'ws://127.0.0.1:' + p.ws,
    // TLS: a certificate for "localhost" from the test CA (SSL_CERT_FILE).
    wss: 'wss://localhost:' + p.wss,
    wssPort: p.wss,
    // The HTTP peer over TLS: a certificate for "localhost" and
    // "xn--bcher-kva.test" from the test CA (trusted inside
    // tests/with_name_server.sh).
    httpsPort: p.https,
    sio: 'ws://127.0.0.1:' + p.sio,
    // Endless streams (/stream/TAG), requests never answered (/stall/TAG) and
    // what the peer saw of them (/stats/TAG).
    hold: 'http://127.0.0.1:' + p.hold,
    refused: p.refused,
  };
})();

// One frame after a few milliseconds, so the network threads get time.
async function netFrame() {
  var t = Date.now();
  while (Date.now() - t < 3) { /* let the network threads run */ }
  await runFrames(1);
}

// Runs frames until pred() holds; fails after `seconds`.
async function waitFor(pred, seconds, what) {
  var end = Date.now() + (seconds === undefined ? 10 : seconds) * 1000;
  while (!pred()) {
    if (Date.now() > end) assert(false, 'timed out waiting for ' + (what || pred));
    await netFrame();
  }
}

// Runs frames for `seconds`.
async function settle(seconds) {
  var end = Date.now() + seconds * 1000;
  while (Date.now() < end) await netFrame();
}

// True when reading the property throws (the object's native has ended).
function nativeGone(obj, prop) {
  try { void obj[prop]; return false; } catch (e) { return true; }
}

// Counts of named roots (0 when absent).
function rootsNamed(name) {
  return __test.rootNames()[name] || 0;
}

// Runs an async test body; a failure ends the file with its message.
function runTest(body) {
  body().catch(function (e) {
    __test.fail('uncaught: ' + e + (e && e.stack ? '\n' + e.stack : ''));
  });
}

// Stores `text` on the test HTTP peer at /store/<path> (the asset manager's
// tests serve their manifests and files from there).
async function storePut(path, text) {
  let status = 0;
  const x = new XMLHttpRequest();
  x.open('PUT', NET.http + '/store/' + path);
  x.onreadystatechange = function () { status = x.status; };
  x.send(text);
  await waitFor(() => status, 20, 'PUT ' + path);
  assertEq(status, 201, 'stored ' + path);
}

// What the HTTP peer logged of the requests under `prefix` (its /seen/
// route), in arrival order: the store's reads of /store/<prefix>... as
// "GET /store/<path>", or the requests of /png tagged t ("png/t") as
// "HEAD /png" and "GET /png".
async function peerSeen(prefix) {
  let list = null;
  const x = new XMLHttpRequest();
  x.open('GET', NET.http + '/seen/' + prefix);
  x.onreadystatechange = function () { list = JSON.parse(x.responseText); };
  x.send();
  await waitFor(() => list, 10, 'the peer\'s log of ' + prefix);
  return list;
}

// What the holding peer saw of the connections tagged `tag`: {stream,
// streamClosed, stall, stallClosed, streamBytes} (see hold_server.py).
async function holdStats(tag) {
  let doc = null;
  const x = new XMLHttpRequest();
  x.open('GET', NET.hold + '/stats/' + tag);
  x.onreadystatechange = function () {
    doc = x.status === 200 ? JSON.parse(x.responseText) : { failed: x.status };
  };
  x.send();
  await waitFor(() => doc, 10, 'the holding peer\'s counts for ' + tag);
  return doc;
}

// Runs frames until the holding peer's counts for `tag` satisfy pred.
async function waitForHold(tag, pred, seconds, what) {
  var end = Date.now() + (seconds === undefined ? 10 : seconds) * 1000;
  for (;;) {
    const s = await holdStats(tag);
    if (pred(s)) return s;
    if (Date.now() > end) assert(false, 'timed out waiting for ' + what + ': ' + JSON.stringify(s));
    await runFrames(2);
  }
}

// A tag no other test (nor an earlier run) uses.
function uniqueTag(name) {
  return name + '-' + Date.now().toString(36) + '-' + Math.floor(Math.random() * 1e9).toString(36);
}

// A field of /proc/self/status in KiB ("VmRSS", "VmSize"), or a count
// ("Threads").
function procStatus(field) {
  const m = new RegExp('^' + field + ':\\s+(\\d+)', 'm').exec(__test.readFile('/proc/self/status'));
  return m ? Number(m[1]) : NaN;
}
