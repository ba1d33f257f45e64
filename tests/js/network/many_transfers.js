// Run by many_transfers.sh under a tight address-space limit: hundreds of
// requests to a server that never answers, aborted; two thousand in flight
// at once, aborted; hundreds of WebSockets open at once, each echoing a
// message, then closed. Every aborted request's connection closes and none
// calls back; every socket opens, echoes and closes.
require('network/net_util.js');

// [what, requests]
const STALLED = [
  ['300 requests to a stalled server, aborted', 300],
  ['2000 requests in flight at once, aborted', 2000],
];

async function stalled([what, count]) {
  const tag = uniqueTag('many');
  const requests = [];
  let calls = 0;
  for (let i = 0; i < count; i++) {
    const x = new XMLHttpRequest();
    x.onreadystatechange = () => { calls++; };
    x.open('GET', NET.hold + '/stall/' + tag);
    x.send();
    requests.push(x);
  }
  await waitForHold(tag, (s) => s.stall === count, 60, what + ': every request under way');
  console.log(what + ': ' + procStatus('Threads') + ' threads, ' + (procStatus('VmSize') >> 10) + ' MiB of address space');
  for (const x of requests) x.abort();
  await waitForHold(tag, (s) => s.stallClosed === count && s.stall === 0, 30, what + ': every connection closed');
  assertEq(calls, 0, what + ': no aborted request calls back');
  assert(requests.every((x) => x.readyState === 0 && x.status === 0), what);
}

async function sockets(count) {
  const what = count + ' sockets open at once';
  const events = { open: 0, echo: 0, close: 0, error: 0 };
  const all = [];
  for (let i = 0; i < count; i++) {
    const ws = new WebSocket(NET.ws);
    ws.onopen = () => { events.open++; ws.send('hello ' + i); };
    ws.onmessage = (e) => { if (e.data === 'hello ' + i) events.echo++; };
    ws.onerror = () => { events.error++; };
    ws.onclose = () => { events.close++; };
    all.push(ws);
  }
  await waitFor(() => events.echo + events.error >= count, 60, what + ': every echo');
  console.log(what + ': ' + procStatus('Threads') + ' threads, ' + (procStatus('VmSize') >> 10) + ' MiB of address space');
  for (const ws of all) ws.close();
  await waitFor(() => events.close === count, 30, what + ': every close');
  assertEq(events, { open: count, echo: count, close: count, error: 0 }, what);
}

runTest(async function () {
  for (const row of STALLED) await stalled(row);
  await sockets(300);
  assertEq(__test.takeReportedErrors(), []);
});
