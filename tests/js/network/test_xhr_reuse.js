// One XMLHttpRequest used for a second exchange: after its first ended (a
// load, an HTTP error, a network error) in a later frame, from inside its
// own callback, while the first still runs, and from inside the conversions
// of open's and send's arguments. Each second exchange runs fully (states,
// status, headers, body, one callback) and sees nothing of the first.
require('network/net_util.js');

// What the request shows: read between exchanges and in each callback.
function snapshot(x) {
  return { readyState: x.readyState, status: x.status, statusText: x.statusText, text: x.responseText,
           headers: x.getAllResponseHeaders(), xtest: x.getResponseHeader('X-Test') };
}

// Right after an open: nothing of an earlier exchange.
const OPENED = { readyState: 1, status: 0, statusText: '', text: '', headers: '', xtest: null };

const refused = () => 'http://127.0.0.1:' + NET.refused + '/';

// The second exchange of every row but one is a POST to /echo carrying this
// body, with a request header of its own.
function sendSecond(x, seen) {
  x.open('POST', NET.http + '/echo');
  seen.afterOpen = snapshot(x);
  x.setRequestHeader('X-Second', 'b');
  x.send('second body');
  seen.afterSend = x.readyState;
}

// What the server echoed of the second exchange.
function echoed(call) {
  const doc = JSON.parse(call.text);
  return { method: doc.method, body: doc.body,
           first: doc.headers.filter((h) => h[0] === 'X-First').length,
           second: doc.headers.filter((h) => h[0] === 'X-Second').map((h) => h[1]) };
}
const ECHO = { method: 'POST', body: 'second body', first: 0, second: ['b'] };

// [what, first address, when the second starts: 'later' (a later frame, after
// a collection) or 'callback' (inside the first exchange's callback), the
// first callback's expected status]
const AFTER_END = [
  ['a load, reused in a later frame', '/text', 'later', 200],
  ['an HTTP error, reused in a later frame', '/status/404', 'later', 404],
  ['a network error, reused in a later frame', null, 'later', 0],
  ['a load, reused from its callback', '/text', 'callback', 200],
  ['an HTTP error, reused from its callback', '/status/500', 'callback', 500],
  ['a network error, reused from its callback', null, 'callback', 0],
];

async function afterEnd([what, first, when, firstStatus]) {
  const calls = [];
  const seen = {};
  const x = new XMLHttpRequest();
  x.onreadystatechange = function () {
    calls.push(snapshot(x));
    if (calls.length === 1 && when === 'callback') sendSecond(x, seen);
  };
  x.open('GET', first ? NET.http + first : refused());
  x.setRequestHeader('X-First', 'a');
  x.send();
  await waitFor(() => calls.length >= 1, 10, what + ': the first exchange');
  if (when === 'later') {
    await runFrames(3);
    __test.gc();
    sendSecond(x, seen);
  }
  await waitFor(() => calls.length >= 2, 10, what + ': the second exchange');
  await settle(0.1);
  assertEq(calls.length, 2, what + ': one callback per exchange');
  assertEq([calls[0].readyState, calls[0].status], [4, firstStatus], what + ': the first exchange');
  assertEq(seen.afterOpen, OPENED, what + ': the open forgets the first exchange');
  assertEq(seen.afterSend, 1, what);
  const second = calls[1];
  assertEq([second.readyState, second.status, second.statusText, second.xtest], [4, 200, '200 OK', null],
           what + ': the second exchange');
  assert(/^Content-Type: +application\/json$/m.test(second.headers), what + ': ' + second.headers);
  assertEq(echoed(second), ECHO, what + ': the second request carries only its own header and body');
  assertEq(snapshot(x), second, what + ': the request keeps what the second exchange left');
}

// Reopened while its first exchange is still running, directly or from
// hostile conversions: the first is dropped without a word, the last open's
// exchange reports once.
const IN_FLIGHT = [
  ['open and send again at once', (x) => {
    x.open('GET', NET.http + '/slow?ms=300');
    x.send();
    sendSecond(x, {});
  }],
  ['open from the conversion of open\'s address', (x) => {
    x.open('POST', { toString() {
      x.open('GET', NET.http + '/slow?ms=300');
      x.send();
      __test.gc();
      return NET.http + '/echo';
    } });
    x.setRequestHeader('X-Second', 'b');
    x.send('second body');
  }],
  ['open from the conversion of send\'s body', (x) => {
    x.open('GET', NET.http + '/slow?ms=300');
    x.setRequestHeader('X-First', 'a');
    x.send({ toString() {
      x.open('POST', NET.http + '/echo');
      x.setRequestHeader('X-Second', 'b');
      return 'second body';
    } });
  }],
  ['abort, open and send from a conversion of setRequestHeader', (x) => {
    x.open('GET', NET.http + '/slow?ms=300');
    x.send();
    x.open('POST', NET.http + '/echo');
    x.setRequestHeader('X-Second', { toString() {
      x.abort();
      x.open('GET', NET.http + '/slow?ms=200');
      x.send();
      x.open('POST', NET.http + '/echo');
      return 'b';
    } });
    x.send('second body');
  }],
];

async function inFlight([what, start]) {
  const calls = [];
  const x = new XMLHttpRequest();
  x.onreadystatechange = function () { calls.push(snapshot(x)); };
  start(x);
  __test.gc();
  await waitFor(() => calls.length >= 1, 10, what);
  await settle(0.6);
  assertEq(calls.length, 1, what + ': only the last exchange reports');
  assertEq([calls[0].readyState, calls[0].status], [4, 200], what);
  assertEq(echoed(calls[0]), ECHO, what);
}

runTest(async function () {
  await settle(0.1);
  __test.gc();
  const base = { roots: __test.rootCount(), pairs: __test.pairCount() };

  for (const row of AFTER_END) await afterEnd(row);
  for (const row of IN_FLIGHT) await inFlight(row);

  // Hostile callbacks of the first exchange: abort, open and send again,
  // several times over, with collections in between; each exchange reports
  // once and the last one's answer is what stays.
  {
    const x = new XMLHttpRequest();
    const texts = [];
    const paths = ['/text', '/status/404', '/utf8', '/echo'];
    x.onreadystatechange = function () {
      texts.push(x.status + ':' + x.responseText.slice(0, 11));
      if (texts.length < paths.length) {
        x.abort();
        __test.gc();
        x.open('GET', NET.http + paths[texts.length]);
        assertEq(snapshot(x), OPENED, 'reopened from the callback ' + texts.length);
        x.send();
        assertThrows(() => x.send(), 'invalid call: MinXmlHttpRequest::send');
      }
    };
    x.open('GET', NET.http + paths[0]);
    x.send();
    await waitFor(() => texts.length === paths.length, 10, 'the chain of exchanges');
    await settle(0.1);
    assertEq(texts, ['200:hello world', '404:status 404', '200:h\u00e9llo \u2713', '200:{"method": '],
             'each exchange of the chain reported once');
  }

  // A response type, a callback and a time-out stay for the next exchange;
  // its answer is this exchange's.
  {
    const x = new XMLHttpRequest();
    let calls = 0;
    x.onreadystatechange = function () { calls++; };
    x.responseType = 'arraybuffer';
    x.open('GET', NET.http + '/binary');
    x.send();
    await waitFor(() => calls === 1, 10, 'the binary body');
    assertEq(x.response.byteLength, 6);
    x.open('GET', NET.http + '/text');
    assertEq(x.response, null, 'no body before the second answer');
    x.send();
    await waitFor(() => calls === 2, 10, 'the text body');
    assertEq(Array.from(new Uint8Array(x.response)), [104, 101, 108, 108, 111, 32, 119, 111, 114, 108, 100]);
  }

  // Requests dropped between exchanges are collected: no root or pair stays.
  await settle(0.2);
  __test.gc();
  await runFrames(2);
  assertEq({ roots: __test.rootCount(), pairs: __test.pairCount() }, base, 'nothing left rooted or paired');
  assertEq(rootsNamed('XMLHttpRequest'), 0);
  assertEq(__test.takeReportedErrors(), []);
});
