// Network objects a game still holds when it restarts: requests between
// exchanges, requests reopened mid-exchange (their old exchange answers after
// the restart), closed sockets and clients, and ones still connected. The old
// VM's objects go with it, the answers that come later reach nothing, and
// the new VM reuses the network at once.
require('network/net_util.js');

const fail = (what) => () => __test.fail(what + ': a handler of the old VM was called');

if (__test.phase === 0) {
  runTest(async function () {
    const kept = [];
    // A request whose exchange is over, kept for another.
    const done = new XMLHttpRequest();
    let loaded = 0;
    done.onreadystatechange = () => loaded++;
    done.open('GET', NET.http + '/text');
    done.send();
    kept.push(done);
    // A socket and a client that have ended.
    const ws = new WebSocket(NET.ws);
    let wsClosed = false;
    ws.onopen = () => ws.close();
    ws.onclose = () => { wsClosed = true; };
    kept.push(ws);
    const sio = SocketIO.connect(NET.sio + '/chat');
    let sioClosed = false;
    sio.on('connect', () => sio.disconnect());
    sio.on('disconnect', () => { sioClosed = true; });
    kept.push(sio);
    await waitFor(() => loaded === 1 && wsClosed && sioClosed, 15, 'the first exchanges');
    await settle(0.2);
    assertEq([done.readyState, ws.readyState, sio.tag], [4, 3, '']);
    done.onreadystatechange = fail('the kept request');

    // Reopened mid-exchange: the first exchange still holds the request's
    // native after the VM is gone.
    for (let i = 0; i < 3; i++) {
      const x = new XMLHttpRequest();
      x.onreadystatechange = fail('a reopened request');
      x.open('GET', NET.http + '/slow?ms=' + (200 + 100 * i));
      x.send();
      x.open('GET', NET.http + '/slow?ms=400');
      kept.push(x);
    }
    // Sent again from its own callback, just before the restart.
    const again = new XMLHttpRequest();
    let restarting = false;
    again.onreadystatechange = function () {
      if (restarting) return fail('a request sent again')();
      restarting = true;
      again.open('GET', NET.http + '/slow?ms=300');
      again.send();
      const live = new WebSocket(NET.ws);
      live.onopen = live.onmessage = live.onclose = live.onerror = fail('a socket made just before');
      kept.push(live);
      __restartVM();
    };
    again.open('GET', NET.http + '/text');
    again.send();
    kept.push(again, new XMLHttpRequest());
    globalThis.keptObjects = kept;
    await waitFor(() => restarting, 15, 'the restart');
  });
} else if (__test.phase === 1) {
  runTest(async function () {
    assertEq(typeof globalThis.keptObjects, 'undefined', 'a new VM');
    await settle(1.0);
    __test.gc();
    for (const name of ['XMLHttpRequest', 'WebSocket', 'SocketIO'])
      assertEq(rootsNamed(name), 0, 'no ' + name + ' roots from the old VM');
    // The new VM reuses one request for two exchanges.
    const x = new XMLHttpRequest();
    const texts = [];
    x.onreadystatechange = () => texts.push(x.responseText);
    x.open('GET', NET.http + '/text');
    x.send();
    await waitFor(() => texts.length === 1, 10, 'the new VM\'s first exchange');
    await runFrames(2);
    x.open('GET', NET.http + '/utf8');
    x.send();
    await waitFor(() => texts.length === 2, 10, 'the new VM\'s second exchange');
    assertEq(texts, ['hello world', 'h\u00e9llo \u2713']);
    assertEq(__test.takeReportedErrors(), []);
  });
}
