// Run inside tests/with_name_server.sh (tests/network.cmake). Random mixes of
// requests, remote images and sockets over every kind of name (addresses,
// /etc/hosts, the name server's quick, slow, missing, failing, unreadable and
// dead names, one name shared by many, redirects across names), each left
// alone or dropped (abort, a new open, its own time-out, an abort from
// another request's callback) at a random frame: every transfer ends as its
// kind says, once, or not at all once dropped, and nothing is left behind
// (no transfer, no lookup, no thread). The seed is printed; LV_MIX_SEED
// replays one.
require('network/net_util.js');

const PORT = Number(NET.http.replace(/^.*:/, ''));
const WS_PORT = Number(/:(\d+)$/.exec(NET.ws)[1]);

function prng(seed) {
  let a = seed >>> 0;
  return function () {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const at = (host, path) => 'http://' + host + ':' + PORT + path;
const via = (host, to) => at(host, '/redirect?to=' + encodeURIComponent(to));
const fresh = (label) => uniqueTag(label) + '.test';

// [kind, host (a function: a fresh name each time), whether it answers]
const HOSTS = [
  ['an address', () => '127.0.0.1', true],
  ['a name of /etc/hosts', () => 'hosts-file.example', true],
  ['localhost', () => 'localhost', true],
  ['a name', () => fresh('ok'), true],
  ['one name for many', () => 'shared-ok.test', true],
  ['a slow name', () => fresh('slow150'), true],
  ['a name without an address', () => fresh('nx'), false],
  ['a SERVFAIL', () => fresh('servfail'), false],
  ['an unreadable answer', () => fresh('garbled'), false],
  ['an answer shorter than a header', () => fresh('short'), false],
  ['an answer whose record runs past its end', () => fresh('badrecord'), false],
];
const DEAD = () => fresh('never');

// A request of a random kind: its address and the status it ends with when
// left alone (null: it never ends by itself, only by its time-out).
function requestKind(rand) {
  const pick = (list) => list[Math.floor(rand() * list.length)];
  const [what, host, answers] = pick(HOSTS);
  const r = rand();
  if (r < 0.5) return { what, url: at(host(), '/text'), status: answers ? 200 : 0 };
  if (r < 0.6) return { what: 'a slow server at ' + what, url: at(host(), '/slow?ms=100'), status: answers ? 200 : 0 };
  if (r < 0.75) {
    const [toWhat, toHost, toAnswers] = pick(HOSTS);
    return { what: 'a redirect from ' + what + ' to ' + toWhat, url: via(host(), at(toHost(), '/text')),
             status: answers && toAnswers ? 200 : 0 };
  }
  if (r < 0.85) {
    const [, second] = pick(HOSTS.filter((h) => h[2]));
    const [, third] = pick(HOSTS.filter((h) => h[2]));
    return { what: 'redirects across names from ' + what,
             url: via(host(), via(second(), at(third(), '/text'))), status: answers ? 200 : 0 };
  }
  if (r < 0.95) return { what: 'a dead name', url: at(DEAD(), '/text'), status: null };
  return { what: 'a redirect to a dead name', url: via('127.0.0.1', at(DEAD(), '/text')), status: null };
}

// One round: `count` transfers started in one frame, dropped at random
// frames, checked against what each was told.
async function round(rand, count, eachFrame) {
  const items = [];
  const live = () => items.filter((it) => it.type === 'request' && !it.dropped && !it.calls.length);
  for (let i = 0; i < count; i++) {
    const kind = requestKind(rand);
    const c = rand();
    if (c < 0.15) {
      // A remote image of the kind (its size request, then its download):
      // an image where the address leads to one.
      const url = kind.url.replace(/\/text$/, '/png');
      const it = { type: 'image', kind, calls: [], image: kind.status === 200 && /\/png$/.test(url) };
      jsb.loadRemoteImg(url, (ok) => it.calls.push(ok));
      items.push(it);
      continue;
    }
    if (c < 0.25) {
      // A socket to a host of any kind, closed by the game at a random frame.
      const [what, host, answers] = rand() < 0.1 ? ['a dead name', DEAD, false] :
        HOSTS[Math.floor(rand() * HOSTS.length)];
      const url = 'ws://' + host() + ':' + WS_PORT + '/';
      const it = { type: 'socket', kind: { what, url, answers }, events: [], ws: new WebSocket(url) };
      it.ws.onopen = () => it.events.push('open');
      it.ws.onerror = () => it.events.push('error');
      it.ws.onclose = () => it.events.push('close');
      it.closeAt = 1 + Math.floor(rand() * 60);
      items.push(it);
      continue;
    }
    const it = { type: 'request', kind, calls: [], x: new XMLHttpRequest() };
    const x = it.x;
    x.onreadystatechange = () => {
      it.calls.push([x.readyState, x.status]);
      // Some end by dropping another request still under way.
      if (it.hostile) {
        const victims = live();
        if (victims.length) {
          const v = victims[Math.floor(rand() * victims.length)];
          v.dropped = 'by another\'s callback';
          v.before = v.calls.length;
          v.reopen = false;
          v.x.abort();
        }
      }
    };
    const d = rand();
    if (kind.status === null || d < 0.2) it.timeout = 50 + Math.floor(rand() * 700);
    if (it.timeout) x.timeout = it.timeout;
    if (d > 0.55) it.dropAt = 1 + Math.floor(rand() * 40);
    it.reopen = d > 0.8;
    it.hostile = rand() < 0.15;
    x.open('GET', kind.url);
    x.send();
    items.push(it);
  }

  const ended = (it) => it.type === 'request' ? it.dropped ? it.reopen ? it.calls.length > it.before : true
                                                           : it.calls.length > 0
                      : it.type === 'image' ? it.calls.length > 0
                      : it.events.indexOf('close') >= 0;
  for (let frame = 1; !items.every(ended); frame++) {
    assert(frame < 30000, 'the round ends: ' + JSON.stringify(items.filter((it) => !ended(it)).map((it) => it.kind)));
    for (const it of items) {
      if (it.type === 'request' && it.dropAt === frame && !it.dropped) {
        it.before = it.calls.length;
        it.dropped = it.reopen ? 'a new open' : 'abort';
        if (it.reopen) {
          it.x.open('GET', NET.http + '/json');
          it.x.send();
        } else {
          it.x.abort();
        }
      }
      if (it.type === 'socket' && it.closeAt === frame && it.events.indexOf('close') < 0) {
        it.closedBeforeOpen = it.events.indexOf('open') < 0;
        it.ws.close();
      }
    }
    eachFrame();
    await netFrame();
  }
  await settle(0.1);

  for (const it of items) {
    const what = it.type + ' to ' + it.kind.what + ' (' + it.kind.url + ')';
    if (it.type === 'image') {
      assertEq(it.calls, [it.image], what);
    } else if (it.type === 'socket') {
      // A socket opens as its name answers, unless the game closed it first.
      const e = it.events;
      assertEq(e.filter((v) => v === 'close').length, 1, what + ': ' + e);
      assertEq(e[e.length - 1], 'close', what + ': ' + e);
      if (it.kind.answers) assert(e[0] === 'open' || it.closedBeforeOpen, what + ': ' + e);
      else assert(e.indexOf('open') < 0, what + ' never opens: ' + e);
    } else if (!it.dropped) {
      // Left alone: its status (0 for its time-out), once.
      const s = it.kind.status;
      assertEq(it.calls.length, 1, what + ': called once: ' + JSON.stringify(it.calls));
      if (it.timeout) assert(it.calls[0][1] === s || it.calls[0][1] === 0, what + ': ' + it.calls);
      else assertEq(it.calls, [[4, s]], what);
    } else {
      // Dropped: what came before the drop, then nothing but the new
      // exchange of a new open.
      const after = it.calls.slice(it.before);
      assertEq(after, it.reopen ? [[4, 200]] : [], what + ' (' + it.dropped + ')');
    }
  }
}

runTest(async function () {
  const seed = Number(__test.env('LV_MIX_SEED')) || (Date.now() % 1000000007);
  console.log('http_lookup_mix: seed ' + seed + ' (LV_MIX_SEED replays it)');
  const rand = prng(seed);
  // The threads of the network (HTTP, sockets, lookups) and of the texture
  // cache, once each has started: no transfer adds one.
  const warm = { image: [], socket: [] };
  jsb.loadRemoteImg(at('localhost', '/png'), (ok) => warm.image.push(ok));
  const ws = new WebSocket('ws://localhost:' + WS_PORT + '/');
  ws.onopen = () => { warm.socket.push('open'); ws.close(); };
  ws.onclose = () => warm.socket.push('close');
  await waitFor(() => warm.image.length && warm.socket.indexOf('close') >= 0, 30, 'the threads to start');
  assertEq(warm, { image: [true], socket: ['open', 'close'] }, 'the first image and socket');
  const threads = procStatus('Threads');
  let most = threads;
  for (let i = 0; i < 6; i++) {
    await round(rand, 40, () => { most = Math.max(most, procStatus('Threads')); });
  }
  assert(most <= threads, 'threads: ' + threads + ' before the rounds, ' + most + ' at most during them');
  await waitFor(() => __test.namesInFlight() === 0 && __test.httpTransfers() === 0, 10, 'nothing left');
  __test.takeReportedErrors();
});
