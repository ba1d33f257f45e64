// A VM reset with exchanges in flight: nothing reaches the old scripts,
// nothing crashes, nothing stays rooted, and the new VM uses the network.
require('network/net_util.js');

// Exchanges left in flight by the old VM, one row each: every handler a row
// sets fails the test if it is called once the VM is gone.
const IN_FLIGHT = [
  ['XHR waiting for its answer', (fail) => {
    const x = new XMLHttpRequest();
    x.open('GET', NET.http + '/slow?ms=300');
    x.onreadystatechange = fail;
    x.send();
  }],
  ['XHR whose timeout comes after the reset', (fail) => {
    const x = new XMLHttpRequest();
    x.open('GET', NET.http + '/slow?ms=2000');
    x.timeout = 200;
    x.onreadystatechange = fail;
    x.send();
  }],
  ['XHR to a closed port', (fail) => {
    const x = new XMLHttpRequest();
    x.open('GET', 'http://127.0.0.1:' + NET.refused + '/');
    x.onreadystatechange = fail;
    x.send();
  }],
  ['WebSocket opening, sending once open', (fail) => {
    const ws = new WebSocket(NET.ws);
    ws.onopen = function () { this.send('late'); fail(); };
    ws.onmessage = ws.onclose = ws.onerror = fail;
  }],
  ['WebSocket to a closed port', (fail) => {
    const ws = new WebSocket('ws://127.0.0.1:' + NET.refused + '/');
    ws.onopen = ws.onmessage = ws.onclose = ws.onerror = fail;
  }],
  ['socket.io client connecting', (fail) => {
    const s = SocketIO.connect(NET.sio);
    for (const name of ['connect', 'welcome', 'message', 'disconnect', 'error']) s.on(name, fail);
  }],
  ['socket.io client to a closed port', (fail) => {
    const s = SocketIO.connect('ws://127.0.0.1:' + NET.refused);
    for (const name of ['connect', 'disconnect', 'error']) s.on(name, fail);
  }],
];

if (__test.phase === 0) {
  // Requests, sockets and clients mid-exchange, dropped by the script.
  for (let i = 0; i < 3; i++)
    for (const [what, start] of IN_FLIGHT) start(() => __test.fail(what + ': a handler of the old VM was called'));
  sys.localStorage.setItem('reset', 'survives');
  __restartVM();
} else if (__test.phase === 1) {
  assertEq(sys.localStorage.getItem('reset'), 'survives');
  runTest(async function () {
    await settle(1.0);
    __test.gc();
    for (const name of ['XMLHttpRequest', 'onreadystateCallback', 'WebSocket', 'SocketIO',
                        'JSB_SIOEvent_callback_func'])
      assertEq(rootsNamed(name), 0, 'no ' + name + ' roots from the old VM');
    // The network still serves the new VM.
    let text = null;
    const x = new XMLHttpRequest();
    x.open('GET', NET.http + '/text');
    x.onreadystatechange = () => { text = x.responseText; };
    x.send();
    const ws = new WebSocket(NET.ws);
    let echoed = null;
    ws.onopen = () => ws.send('new vm');
    ws.onmessage = (e) => { echoed = e.data; ws.close(); };
    const s = SocketIO.connect(NET.sio);
    let welcome = null;
    s.on('welcome', (d) => { welcome = d; s.disconnect(); });
    await waitFor(() => text !== null && echoed !== null && welcome !== null, 15, 'the new VM\'s exchanges');
    assertEq([text, echoed, JSON.parse(welcome)], ['hello world', 'new vm', { hello: 'world' }]);
    // Reset once more, this time with a socket.io client still connected.
    SocketIO.connect(NET.sio).on('connect', () => __restartVM());
  });
} else {
  runTest(async function () {
    await settle(0.5);
    assertEq(rootsNamed('SocketIO'), 0);
    assertEq(rootsNamed('JSB_SIOEvent_callback_func'), 0);
  });
}
