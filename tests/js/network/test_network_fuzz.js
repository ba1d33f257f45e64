// The network and storage natives (XMLHttpRequest, WebSocket, SocketIO,
// sys.localStorage) called with random argument counts and values on live,
// ended and wrong receivers, where many arguments run script from valueOf,
// toString or getters that aborts, reopens, sends, closes or disconnects the
// objects in use, writes the store or collects; handlers do the same. Every
// call returns or throws a catchable error; nothing crashes or hangs. Fixed
// seed; bounded in calls and time.
require('network/net_util.js');

require(__test.env('LV_TEST_SOURCE_DIR') + '/js/lib/fuzz.js');
const random = fuzzRandom(0x2545F491);
const pick = random.pick;

const MAX_MADE = 400;  // network objects the hostile arguments may create
let made = 0;
const xhrs = [], sockets = [], clients = [];

function newXhr() {
  const x = new XMLHttpRequest();
  xhrs.push(x);
  if (xhrs.length > 12) xhrs.shift();
  return x;
}

const URLS = () => [NET.http + '/text', NET.http + '/slow?ms=10', NET.http + '/echo', NET.http + '/gzip',
                    NET.http + '/folded', 'http://127.0.0.1:' + NET.refused + '/', 'file:///etc/hostname', '',
                    NET.http + '/truncgzip', NET.http + '/gzipbomb?mb=1', NET.http + '/dupstatus', NET.http + '/latin1',
                    NET.http + '/repeated', NET.http + '/trailers', NET.http + '/deepjson?n=100000',
                    NET.http + '/cutheader', NET.http + '/cutbody', NET.http + '/manyheaders?n=2000',
                    NET.hold + '/stall/fuzz', NET.hold + '/stream/fuzz?rate=1048576'];
const SOCKET_URLS = () => [NET.ws, 'ws://127.0.0.1:' + NET.refused + '/', 'ws://a', 'nonsense',
                           NET.ws + '/raw/badutf8', NET.ws + '/raw/code5000', NET.ws + '/raw/afterclose',
                           NET.ws + '/raw/nonreader', NET.ws + '/raw/masked', NET.ws + '/raw/pingmid',
                           NET.ws + '/raw/shake-dribble', NET.ws + '/raw/shake-long', NET.ws + '/raw/endlessbig',
                           NET.wss, NET.wss + '/raw/masked', 'wss://127.0.0.1:' + NET.wssPort + '/',
                           NET.ws + '/raw/random?seed=' + Math.floor(random() * 1000),
                           NET.wss + '/raw/random?seed=' + Math.floor(random() * 1000)];
const SIO_URLS = () => [NET.sio, NET.sio + '/chat', NET.sio + '/locked', 'ws://127.0.0.1:' + NET.refused + '/',
                        NET.ws + '/?mode=deep', NET.ws + '/?mode=early', NET.ws + '/?mode=reserved',
                        NET.ws + '/?mode=bigping'];

// One destructive step on some object in use.
function havoc() {
  const step = Math.floor(random() * 14);
  try {
    switch (step) {
    case 0: if (xhrs.length) pick(xhrs).abort(); break;
    case 1: if (xhrs.length) pick(xhrs).open(pick(['GET', 'POST', 'put', 'HEAD']), pick(URLS())); break;
    case 2: if (xhrs.length) pick(xhrs).send(pick(['', 'body', undefined])); break;
    case 3: if (sockets.length) pick(sockets).close(); break;
    case 4: if (sockets.length) pick(sockets).send(pick(['t', new Uint8Array(3), new ArrayBuffer(2)])); break;
    case 5: if (clients.length) pick(clients).disconnect(); break;
    case 6: if (clients.length) pick(clients).emit('say', 'h'); break;
    case 7: __test.gc(); break;
    case 8: sys.localStorage.setItem('fuzz' + (step % 3), 'v'); break;
    case 9: sys.localStorage.removeItem('fuzz' + (step % 3)); break;
    case 10:
      if (made++ < MAX_MADE) {
        const x = newXhr();
        x.open('GET', pick(URLS()));
        x.onreadystatechange = handler;
        x.send();
      }
      break;
    case 11:
      if (made++ < MAX_MADE) sockets.push(new WebSocket(pick(SOCKET_URLS())));
      break;
    case 12:
      if (xhrs.length) pick(xhrs).setRequestHeader('X-H', 'v');
      break;
    default:
      if (clients.length) pick(clients).tag = 'h';
    }
  } catch (e) { /* a refusal is an answer */ }
}

// Handlers that do the same havoc when the engine calls back.
function handler() { havoc(); havoc(); }

// Values that run havoc when converted, and plain ones.
function hostile() {
  return pick([
    { valueOf() { havoc(); return 1; } },
    { toString() { havoc(); return NET.http + '/text'; } },
    { toString() { havoc(); havoc(); return 'X-Hostile'; } },
    { toString() { havoc(); return NET.ws; } },
    { toString() { havoc(); throw new Error('hostile toString'); } },
    { get length() { havoc(); return 2; }, 0: 'a', 1: { toString() { havoc(); return 'b'; } } },
    [{ toString() { havoc(); return 'echo'; } }],
    { valueOf() { __test.gc(); return 5000; }, toString() { __test.gc(); return 'gc'; } },
  ]);
}
function value() {
  if (random() < 0.45) return hostile();
  return pick([0, -1, 1.5, NaN, '', 'text', 'a\u0000b', null, undefined, true, {}, [], ['p', 'q'], [1, {}],
               new Uint8Array([1, 2, 3]), new ArrayBuffer(0), new ArrayBuffer(4), new DataView(new ArrayBuffer(3)),
               function () {}, handler, Symbol('s'), NET.http + '/text', NET.ws, NET.sio, 'GET', 'post']);
}

function receivers(kind) {
  const live = kind === 'xhr' ? xhrs : kind === 'ws' ? sockets : clients;
  return live.concat([{}, null, undefined, 5, Object.create(XMLHttpRequest.prototype), new cc.Node()]);
}

runTest(async function () {
  // Objects in every state to start from.
  for (let i = 0; i < 4; i++) {
    const x = newXhr();
    x.onreadystatechange = handler;
    if (i > 0) x.open('POST', NET.http + '/echo');
    if (i > 1) x.send('s');
  }
  for (const url of SOCKET_URLS()) {
    const ws = new WebSocket(url);
    ws.onopen = ws.onmessage = ws.onerror = ws.onclose = handler;
    sockets.push(ws);
  }
  for (const url of SIO_URLS()) {
    const c = SocketIO.connect(url);
    if (c) {
      clients.push(c);
      for (const ev of ['connect', 'message', 'said', 'error', 'disconnect', 'deep', 'after']) c.on(ev, handler);
    }
  }
  const X = XMLHttpRequest.prototype, W = WebSocket.prototype, S = SocketIO.prototype, ls = sys.localStorage;
  const accessor = (proto, name, set) => {
    const d = Object.getOwnPropertyDescriptor(proto, name);
    return set ? d.set : d.get;
  };
  const calls = [
    ['xhr', X.open], ['xhr', X.abort], ['xhr', X.send], ['xhr', X.setRequestHeader],
    ['xhr', X.getAllResponseHeaders], ['xhr', X.getResponseHeader], ['xhr', X.overrideMimeType],
    ...['onreadystatechange', 'responseType', 'withCredentials', 'timeout'].map((p) => ['xhr', accessor(X, p, true)]),
    ...['onreadystatechange', 'responseType', 'withCredentials', 'timeout', 'readyState', 'status', 'statusText',
        'responseText', 'responseXML', 'response'].map((p) => ['xhr', accessor(X, p, false)]),
    ['ws', W.send], ['ws', W.close], ['ws', accessor(W, 'readyState', false)],
    ['sio', S.send], ['sio', S.emit], ['sio', S.on], ['sio', S.disconnect], ['sio', accessor(S, 'tag', false)],
    ['sio', accessor(S, 'tag', true)],
    ['ls', ls.getItem], ['ls', ls.setItem], ['ls', ls.removeItem],
    ['new', XMLHttpRequest], ['new', WebSocket], ['static', SocketIO.connect], ['static', SocketIO.close],
    ['static', Object.getOwnPropertyDescriptor(XMLHttpRequest, 'maxResponseSize').set],
  ];

  const start = Date.now();
  let total = 0, threw = 0;
  for (let roundNo = 0; roundNo < 60 && Date.now() - start < 40000; roundNo++) {
    for (let i = 0; i < 40; i++) {
      const [kind, fn] = pick(calls);
      const argc = Math.floor(random() * 4);
      const args = [];
      for (let a = 0; a < argc; a++) args.push(value());
      total++;
      try {
        if (kind === 'new') {
          if (made++ >= MAX_MADE) continue;
          const obj = Reflect.construct(fn, args);
          if (obj instanceof XMLHttpRequest) xhrs.push(obj);
          else sockets.push(obj);
          if (sockets.length > 12) sockets.shift();
        } else if (kind === 'static') {
          if (made++ >= MAX_MADE) continue;
          const c = fn.apply(SocketIO, args);
          if (c instanceof SocketIO && clients.indexOf(c) < 0) clients.push(c);
        } else if (kind === 'ls') {
          fn.apply(ls, args.map((v) => (v === 'a\u0000b' ? 'fuzz-nul' : v)));
        } else {
          fn.apply(pick(receivers(kind)), args);
        }
      } catch (e) {
        threw++;
        assert(e !== null && e !== undefined, 'a failure throws an error value');
      }
    }
    await netFrame();
  }
  assert(total > 1000 && threw > 0, 'calls ' + total + ', threw ' + threw);

  XMLHttpRequest.maxResponseSize = 256 * 1024 * 1024;
  // Everything that is still open ends; nothing hangs.
  for (const ws of sockets) try { ws.close(); } catch (e) { /* ended */ }
  for (const c of clients) try { c.disconnect(); } catch (e) { /* ended */ }
  await settle(1);
  __test.takeReportedErrors();
});
