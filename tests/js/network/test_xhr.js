// XMLHttpRequest against the Python test server: ready states, status lines,
// headers, text / JSON / ArrayBuffer bodies, failures, abort and lifetime.
require('network/net_util.js');

// Sends a request and resolves with what the callback saw. It waits in
// frames: the runner ends a file whose only wait is on a bare promise.
async function exchange(method, path, setup) {
  const x = new XMLHttpRequest();
  const seen = { calls: 0, states: [x.readyState] };
  let done = false;
  x.open(method, path.indexOf('://') > 0 ? path : NET.http + path);
  seen.states.push(x.readyState);
  x.onreadystatechange = function () {
    seen.calls++;
    seen.states.push(x.readyState);
    seen.status = x.status;
    seen.statusText = x.statusText;
    seen.responseText = x.responseText;
    seen.response = x.response;
    seen.all = x.getAllResponseHeaders();
    seen.header = function (n) { return this.headers[n]; };
    seen.headers = {};
    for (const n of ['X-Test', 'x-test', 'Content-Type', 'Content-Length', 'Missing'])
      seen.headers[n] = x.getResponseHeader(n);
    done = true;
  };
  const body = setup ? setup(x) : undefined;
  if (body === undefined) x.send(); else x.send(body);
  seen.states.push(x.readyState);
  await waitFor(() => done, 10, method + ' ' + path);
  return seen;
}

// Starts an exchange that must fail below HTTP: the callback runs once, at
// readyState 4 with status 0, an empty statusText and no body (the web's
// network error).
async function expectFailure(url, setup, seconds) {
  const x = new XMLHttpRequest();
  const calls = [];
  x.open('GET', url);
  x.onreadystatechange = function () {
    x.responseType = 'arraybuffer';
    const buffer = x.response;
    x.responseType = 'text';
    calls.push([x.readyState, x.status, x.statusText, x.responseText, buffer, x.getAllResponseHeaders()]);
  };
  if (setup) setup(x);
  x.send();
  assertEq(x.readyState, 1);
  await waitFor(() => calls.length > 0, seconds || 10, 'the failed exchange of ' + url);
  await settle(0.05);
  assertEq(calls, [[4, 0, '', '', null, '']], 'one callback, a network error, for ' + url);
  assertEq([x.readyState, x.status], [4, 0], 'the request stays readable after its exchange');
}

runTest(async function () {
  // --- the class
  assertEq(typeof XMLHttpRequest, 'function');
  const P = XMLHttpRequest.prototype;
  for (const m of ['open', 'abort', 'send', 'setRequestHeader', 'getAllResponseHeaders', 'getResponseHeader',
                   'overrideMimeType']) {
    const d = Object.getOwnPropertyDescriptor(P, m);
    assert(d && d.enumerable && !d.configurable, m + ' enumerable and permanent');
    assertEq(d.value.length, 0, m + '.length');
    assertThrows(() => P[m].call(P), 'Invalid object call for function ' + m);
    assertThrows(() => P[m].call({}), 'Invalid object call for function ' + m);
  }
  for (const p of ['onreadystatechange', 'responseType', 'withCredentials', 'readyState', 'status', 'statusText',
                   'responseText', 'responseXML', 'response']) {
    const d = Object.getOwnPropertyDescriptor(P, p);
    assert(d && d.get && d.enumerable && !d.configurable, p + ' is an accessor on the prototype');
    assertThrows(() => P[p], 'Invalid getter call for property ' + p);
  }
  assertThrows(() => { P.responseType = 'json'; }, 'Invalid setter call for property responseType');

  // --- a fresh object
  const f = new XMLHttpRequest();
  assertEq([f.readyState, f.status, f.statusText, f.responseText, f.responseXML, f.response, f.responseType,
            f.withCredentials, f.onreadystatechange, f.timeout],
           [0, 0, '', '', null, '', '', true, null, 0]);
  assertEq(Object.keys(f), [], 'no per-object properties');
  f.readyState = 4;
  assertEq(f.readyState, 0, 'read-only properties ignore writes');
  f.withCredentials = false;
  assertEq(f.withCredentials, false);
  f.withCredentials = null;
  assertEq(f.withCredentials, false, 'null is ignored');
  const cb = function () {};
  f.onreadystatechange = cb;
  assertEq(f.onreadystatechange, cb);
  f.onreadystatechange = null;
  assertEq(f.onreadystatechange, cb, 'null keeps the callback');
  assertEq(cb.readyState, undefined, 'reading the callback changes nothing on it');
  f.onreadystatechange = undefined;
  assertEq(f.onreadystatechange, null, 'undefined clears it');
  assertThrows(() => { f.onreadystatechange = 5; }, 'Invalid value for property onreadystatechange');
  assertThrows(() => { f.responseType = 4; }, 'Invalid response type');
  f.responseType = 'bogus';
  assertThrows(() => { f.timeout = -1; }, 'Invalid value for property timeout');
  assertThrows(() => { f.timeout = 'soon'; }, 'Invalid value for property timeout');
  f.timeout = 1500.7;
  assertEq(f.timeout, 1500);
  assertThrows(() => f.open('GET'), 'invalid call: MinXmlHttpRequest::open');
  assertThrows(() => f.setRequestHeader('A'), 'invalid call: MinXmlHttpRequest::setRequestHeader');
  assertThrows(() => f.setRequestHeader('A', 'b\r\nInjected: 1'), 'CR, LF and NUL are not allowed');
  assertThrows(() => f.setRequestHeader('A\nB', 'b'), 'CR, LF and NUL are not allowed');
  assertThrows(() => f.getResponseHeader(), /getResponseHeader/);
  assertEq(f.getResponseHeader('X'), null);
  assertEq(f.getAllResponseHeaders(), '');
  assertEq(f.overrideMimeType('text/plain', 1, 2), undefined);
  assertThrows(() => f.open({ toString() { throw new Error('bad method'); } }, 'x'), 'bad method');

  // --- GET: states, status line, headers, body
  const g = await exchange('GET', '/text');
  assertEq(g.calls, 1);
  assertEq(g.states, [0, 1, 1, 4], 'states: new, open, send, completion');
  assertEq([g.status, g.statusText, g.responseText, g.response], [200, '200 OK', 'hello world', 'hello world']);
  assertEq(g.headers['X-Test'], ' yes', 'the value keeps the blank after the colon');
  assertEq(g.headers['x-test'], null, 'names are case-sensitive');
  assertEq(g.headers['Missing'], null);
  assertEq(g.headers['Content-Length'], ' 11');
  assert(g.all.indexOf('X-Test:  yes\n') >= 0, 'getAllResponseHeaders: ' + JSON.stringify(g.all));
  assert(g.all.indexOf('\r') < 0);
  await settle(0.2);
  assertEq(g.calls, 1, 'called exactly once');

  // --- POST / PUT with headers; GET / delete bodies are not sent
  const post = await exchange('POST', '/echo', function (x) {
    x.setRequestHeader('X-A', '1');
    x.setRequestHeader('X-A', 2);
    x.setRequestHeader('x-a', 'lower');
    x.setRequestHeader('Content-Type', 'text/plain; charset=utf-8');
    return 'p\u00e9=1&q=2';
  });
  const echoed = JSON.parse(post.responseText);
  assertEq(echoed.method, 'POST');
  assertEq(echoed.body, 'p\u00e9=1&q=2');
  const hv = (name) => echoed.headers.filter((h) => h[0] === name).map((h) => h[1]);
  assertEq(hv('X-A'), ['1,2'], 'repeated names join with a comma');
  assertEq(hv('x-a'), ['lower'], 'names compare exactly');
  assertEq(hv('Content-Type'), ['text/plain; charset=utf-8']);
  const put = JSON.parse((await exchange('PUT', '/echo', () => 'put body')).responseText);
  assertEq([put.method, put.body], ['PUT', 'put body']);
  const get = JSON.parse((await exchange('GET', '/echo', () => 'ignored body')).responseText);
  assertEq([get.method, get.body], ['GET', '']);
  const del = JSON.parse((await exchange('delete', '/echo', () => 'ignored')).responseText);
  assertEq([del.method, del.body], ['DELETE', '']);
  const num = JSON.parse((await exchange('post', '/echo', () => 42)).responseText);
  assertEq(num.body, '42', 'the body is the string form');

  // --- status lines
  const nf = await exchange('GET', '/status/404');
  assertEq([nf.calls, nf.status, nf.statusText, nf.responseText], [1, 404, '404 Not', 'status 404']);
  const se = await exchange('GET', '/status/500');
  assertEq([se.status, se.statusText], [500, '500 Internal']);
  const nr = await exchange('GET', '/noreason');
  assertEq([nr.status, nr.statusText, nr.responseText], [200, '200 ', 'no reason']);
  const utf = await exchange('GET', '/utf8');
  assertEq(utf.responseText, 'h\u00e9llo \u2713');

  // --- JSON
  const j1 = await exchange('GET', '/json', (x) => { x.responseType = 'json'; });
  assertEq(j1.response, { name: 'lumiverk', list: [1, 2, 3] });
  assertEq(typeof j1.responseText, 'string');
  const j2 = await exchange('GET', '/data.json');
  assertEq(j2.response, { name: 'lumiverk', list: [1, 2, 3] }, 'a url ending in .json answers parsed values');
  const j3 = await exchange('GET', '/data.json', (x) => { x.responseType = 'text'; });
  assertEq(typeof j3.response, 'string', 'text set after open undoes it');
  const j4 = await exchange('GET', '/notjson.json');
  assertEq(j4.response, 'this is { not json', 'invalid JSON answers the text');
  const pre = new XMLHttpRequest();
  pre.responseType = 'text';
  pre.open('GET', NET.http + '/data.json');
  assertEq(pre.responseType, '', 'responseType always reads as the empty string');
  assertEq(pre.response, null, 'json before the completion is null');

  // --- ArrayBuffer bodies keep NUL bytes; responseText stops at the first one
  const bin = await exchange('GET', '/binary', (x) => {
    x.responseType = 'arraybuffer';
    assertEq(x.response, null, 'null before the completion');
  });
  assert(bin.response instanceof ArrayBuffer);
  assertEq(Array.from(new Uint8Array(bin.response)), [97, 98, 0, 99, 100, 255]);
  assertEq(bin.responseText, 'ab');

  // --- failures below HTTP: readyState 4, status 0, one callback; the native
  // ends after delivery
  await expectFailure('http://127.0.0.1:' + NET.refused + '/');
  await expectFailure('file:///etc/passwd');
  await expectFailure('ftp://127.0.0.1:' + NET.refused + '/');
  await expectFailure(NET.http + '/redirect?to=file:///etc/passwd');
  // A method the client does not send (of the others it sends a HEAD only).
  await expectFailure(NET.http + '/echo', (x) => x.open('PATCH', NET.http + '/echo'));
  await expectFailure(NET.http + '/echo', (x) => x.open('Head', NET.http + '/echo'));
  // A peer that never answers: only the time-out can end the exchange.
  await expectFailure(NET.hold + '/stall/' + uniqueTag('xhr-timeout'), (x) => { x.timeout = 300; });

  // --- abort: a late completion is ignored, also after a new open
  const a = new XMLHttpRequest();
  let aborted = 0;
  a.onreadystatechange = () => aborted++;
  a.open('GET', NET.http + '/slow?ms=200');
  a.send();
  a.abort();
  assertEq(a.readyState, 0);
  await settle(0.5);
  assertEq([aborted, a.readyState], [0, 0], 'abort: no callback');

  const r = new XMLHttpRequest();
  const texts = [];
  r.onreadystatechange = () => texts.push(r.responseText);
  r.open('GET', NET.http + '/text');
  r.send();
  r.abort();
  r.open('GET', NET.http + '/slow?ms=300');
  assertEq(r.readyState, 1);
  r.send();
  await waitFor(() => texts.length > 0, 10, 'the second exchange');
  await settle(0.3);
  assertEq(texts, ['slow'], 'only the exchange of the last open reports');

  // A second send without a new open is refused.
  const twice = new XMLHttpRequest();
  twice.open('GET', NET.http + '/text');
  twice.send();
  assertThrows(() => twice.send(), 'invalid call: MinXmlHttpRequest::send');
  // send converts its one argument; a throwing conversion fails the call.
  const bad = new XMLHttpRequest();
  bad.open('POST', NET.http + '/echo');
  assertThrows(() => bad.send({ toString() { throw new Error('no body'); } }), 'no body');

  // An abort after the open leaves nothing to send.
  const abortedFirst = new XMLHttpRequest();
  abortedFirst.open('GET', NET.http + '/text');
  abortedFirst.abort();
  assertThrows(() => abortedFirst.send(), 'invalid call: MinXmlHttpRequest::send');

  // --- an object the script keeps stays usable in later frames
  const late = new XMLHttpRequest();
  await runFrames(2);
  __test.gc();
  late.responseType = 'json';
  late.open('GET', NET.http + '/text');
  assertEq(late.readyState, 1);

  // --- dropped mid-exchange and collected: the callback still arrives, then
  // nothing of it stays rooted
  await settle(0.3);
  const rootsBefore = [rootsNamed('XMLHttpRequest'), rootsNamed('onreadystateCallback')];
  let dropped = 0;
  (function () {
    for (let i = 0; i < 5; i++) {
      const x = new XMLHttpRequest();
      x.open('GET', NET.http + '/slow?ms=150');
      x.onreadystatechange = function () { if (x.status === 200) dropped++; };
      x.send();
    }
  })();
  __test.gc();
  await waitFor(() => dropped === 5, 10, 'callbacks of dropped requests');
  await settle(0.1);
  __test.gc();
  assertEq([rootsNamed('XMLHttpRequest'), rootsNamed('onreadystateCallback')], rootsBefore,
           'no roots left behind');
  assertEq(__test.takeReportedErrors(), []);

  // A callback that throws is reported and leaves nothing pending.
  await exchange('GET', '/text', (x) => {
    const keep = x.onreadystatechange;
    x.onreadystatechange = function () { keep(); throw new Error('callback failed'); };
  });
  const errs = __test.takeReportedErrors();
  assert(errs.length === 1 && errs[0].indexOf('callback failed') >= 0, 'reported: ' + JSON.stringify(errs));
});
