// Network and storage natives whose arguments run script: a conversion that
// sends, opens, aborts, closes or disconnects the same object (or collects)
// never leaves the native working on a request it no longer owns; texts with
// an embedded NUL where the engine takes a C string are refused, not cut.
require('network/net_util.js');

runTest(async function () {
  __test.takeLog();

  // --- XMLHttpRequest.send re-entered from its own body conversion: the
  // nested send goes out, the outer one is refused, one callback arrives.
  {
    const x = new XMLHttpRequest();
    let calls = 0, status = 0;
    x.onreadystatechange = () => { calls++; status = x.status; };
    x.open('POST', NET.http + '/echo');
    assertThrows(() => x.send({ toString() { x.send(); __test.gc(); return 'body'; } }),
                 'invalid call: MinXmlHttpRequest::send');
    await waitFor(() => calls > 0, 10, 'the nested send');
    await settle(0.2);
    assertEq([calls, status], [1, 200]);
  }
  // The body's conversion opens the object again and aborts it: the outer
  // send goes out on the new open (the abort before it is undone by nothing).
  {
    const x = new XMLHttpRequest();
    const texts = [];
    x.onreadystatechange = () => texts.push(x.responseText);
    x.open('POST', NET.http + '/text');
    x.send({ toString() { x.abort(); x.open('POST', NET.http + '/echo'); return 'reopened'; } });
    await waitFor(() => texts.length > 0, 10, 'send after a reopen inside the body');
    assertEq(JSON.parse(texts[0]).body, 'reopened');
  }
  // Every other XHR native that converts: open, setRequestHeader,
  // getResponseHeader, the timeout setter, each with a conversion that sends,
  // aborts or reopens the same object.
  {
    const x = new XMLHttpRequest();
    let calls = 0;
    x.onreadystatechange = () => calls++;
    x.open('GET', NET.http + '/text');
    const sends = { toString() { try { x.send(); } catch (e) { /* sent already */ } __test.gc(); return 'X-A'; } };
    x.setRequestHeader(sends, { toString() { x.abort(); return 'v'; } });
    x.open({ toString() { try { x.send(); } catch (e) { /* refused */ } return 'GET'; } },
           { toString() { x.abort(); return NET.http + '/text'; } });
    assertEq(x.readyState, 1, 'open finished after its conversions');
    x.timeout = { valueOf() { x.open('GET', NET.http + '/slow?ms=50'); return 5000; } };
    assertEq(x.timeout, 5000);
    assertEq(x.getResponseHeader({ toString() { x.abort(); return 'X-Test'; } }), null);
    x.open('GET', NET.http + '/text');
    x.send();
    await waitFor(() => calls > 0, 10, 'the last exchange');
    await settle(0.2);
    assert(calls >= 1 && calls <= 2, 'calls ' + calls);
  }

  // --- WebSocket: the constructor converts everything before it makes
  // anything; send and close meet a socket closed by a handler.
  {
    let made = 0;
    const ws = new WebSocket({ toString() { made++; __test.gc(); return NET.ws; } },
                             [{ toString() { made++; return 'echo'; } }]);
    assertEq(made, 2);
    const events = [];
    ws.onopen = () => { events.push('open'); ws.close(); assertEq(ws.send('after close'), undefined); };
    ws.onclose = () => events.push('close');
    await waitFor(() => events.indexOf('close') >= 0, 10, 'close');
    assertThrows(() => ws.send('gone'), 'Invalid Native Object');
    assertThrows(() => ws.close(), 'Invalid Native Object');
  }

  // --- SocketIO: send, emit, on and tag convert, then look their client up
  // again; a conversion that disconnects leaves a closed client behind.
  {
    const c = SocketIO.connect(NET.sio + '/chat');
    const seen = [];
    c.on('connect', () => seen.push('connect'));
    c.on('disconnect', () => seen.push('disconnect'));
    await waitFor(() => seen.indexOf('connect') >= 0, 10, 'socket.io connect');
    c.tag = { toString() { __test.gc(); return 'tagged'; } };
    assertEq(c.tag, 'tagged');
    assertEq(c.on({ toString() { c.emit('say', 'x'); return 'said'; } }, (d) => seen.push(d)), c);
    await waitFor(() => seen.indexOf('chat:x') >= 0, 10, 'said');
    c.emit({ toString() { c.disconnect(); return 'say'; } }, { toString() { __test.gc(); return 'late'; } });
    c.send({ toString() { c.disconnect(); return 'late too'; } });
    await waitFor(() => seen.indexOf('disconnect') >= 0, 10, 'disconnect');
    assertThrows(() => c.emit('say', 'y'), 'Invalid Native Object');
    c.tag = 't';
    assertEq(c.tag, 't', 'a closed client keeps its tag');
    assertEq(seen.indexOf('chat:late'), -1, 'nothing went out after the disconnect');
  }

  // --- localStorage: each conversion writes or removes the same key.
  {
    const ls = sys.localStorage;
    ls.setItem({ toString() { ls.removeItem('re'); return 're'; } },
               { toString() { ls.setItem('re', 'inner'); __test.gc(); return 'outer'; } });
    assertEq(ls.getItem('re'), 'outer', 'the outer write lands last');
    assertEq(ls.getItem({ toString() { ls.setItem('re', 'changed'); return 're'; } }), 'changed');
    ls.removeItem({ toString() { ls.setItem('re', 'again'); return 're'; } });
    assertEq(ls.getItem('re'), '');
  }

  // --- texts with an embedded NUL where the engine takes a C string
  __test.takeLog();
  const refusedNul = [
    () => new WebSocket('ws://a\u0000b/'),
    () => new WebSocket(NET.ws + '/\u0000tail'),
    () => new WebSocket(NET.ws, 'p\u0000q'),
    () => new WebSocket(NET.ws, ['ok', 'p\u0000q']),
    () => SocketIO.connect('ws://a\u0000b/'),
    () => SocketIO.connect(NET.sio + '\u0000/other', 1),
  ];
  const rootsBefore = __test.rootCount();
  for (const f of refusedNul) assertThrows(f, 'Error processing arguments', String(f));
  assertEq(__test.rootCount(), rootsBefore, 'nothing made for a refused address');
  const log = __test.takeLog();
  assertEq(log.filter((l) => l === 'Error processing arguments').length, refusedNul.length, 'each refusal is logged');
  {
    const x = new XMLHttpRequest();
    assertThrows(() => x.open('GET', NET.http + '/text\u0000.evil'), 'Error processing arguments');
    assertThrows(() => x.open('GE\u0000T', NET.http + '/text'), 'Error processing arguments');
    assertEq(x.readyState, 0, 'a refused open changes nothing');
    assertThrows(() => x.setRequestHeader('X-A\u0000', 'v'), 'CR, LF and NUL are not allowed');
    assertThrows(() => x.setRequestHeader('X-A', 'v\u0000w'), 'CR, LF and NUL are not allowed');
  }
  {
    const c = SocketIO.connect(NET.sio);
    c.tag = 'before';
    assertThrows(() => { c.tag = 'a\u0000b'; }, 'Error processing arguments');
    assertEq(c.tag, 'before', 'the tag is kept, not cut');
    c.disconnect();
  }
  // Texts that are sent with their length keep their NULs.
  {
    const ls = sys.localStorage;
    ls.setItem('k\u0000ey', 'v\u0000al');
    assertEq(ls.getItem('k\u0000ey'), 'v\u0000al');
    assertEq(ls.getItem('k'), '');
  }
  await settle(0.3);
  assertEq(__test.takeReportedErrors(), []);
});
