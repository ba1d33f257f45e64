// An exchange nobody wants any more ends at once: opening its
// XMLHttpRequest again, abort() (directly or from inside a conversion of
// the request's own arguments) closes its connection (the peer sees the
// close), frees what it received and calls nothing. A request reused every
// 10 frames against a server that streams without end keeps the process's
// memory bounded.
require('network/net_util.js');

// Ways an exchange in flight is dropped: [what, drop(x, path)]; each leaves
// the object as the row says ('aborted': readyState 0; 'reopened': an
// exchange of its own that runs to its end).
const DROPS = [
  ['abort()', (x) => x.abort(), 'aborted'],
  ['abort() twice, with a collection between', (x) => { x.abort(); __test.gc(); x.abort(); }, 'aborted'],
  ['open again', (x) => x.open('GET', NET.http + '/text'), 'opened'],
  ['open and send again', (x) => { x.open('GET', NET.http + '/text'); x.send(); }, 'reopened'],
  ['abort from the conversion of a header value', (x) => {
    x.setRequestHeader('X-Late', { toString() { x.abort(); __test.gc(); return 'v'; } });
  }, 'aborted'],
  ['open from the conversion of open\'s own address', (x) => {
    x.open('GET', { toString() { x.abort(); __test.gc(); return NET.http + '/text'; } });
    x.send();
  }, 'reopened'],
  ['open from inside the conversion of send\'s body', (x) => {
    x.open('POST', NET.http + '/echo');
    x.send({ toString() { x.abort(); x.open('GET', NET.http + '/text'); return 'body'; } });
  }, 'reopened'],
];

async function dropInFlight(kind, [what, drop, after]) {
  const tag = uniqueTag('drop');
  const x = new XMLHttpRequest();
  const calls = [];
  x.onreadystatechange = function () { calls.push([x.readyState, x.status, x.responseText.slice(0, 11)]); };
  x.open('GET', NET.hold + '/' + kind + '/' + tag);
  x.send();
  await waitForHold(tag, (s) => s[kind] === 1, 10, what + ': the ' + kind + ' under way');
  drop(x);
  // "At once": the peer sees the close long before any time-out would end it.
  const s = await waitForHold(tag, (s) => s[kind + 'Closed'] === 1, 2, what + ': the ' + kind + ' closed');
  assertEq(s[kind], 0, what + ': no connection of it is left');
  if (after === 'reopened')
    await waitFor(() => calls.some((c) => c[0] === 4), 10, what + ': the new exchange ends');
  await settle(0.2);
  if (after === 'reopened') {
    assertEq(calls, [[4, 200, 'hello world']], what + ': only the new exchange reports');
  } else {
    assertEq(calls, [], what + ': nothing of the dropped exchange is seen');
    assertEq(x.readyState, after === 'aborted' ? 0 : 1, what);
    assertEq(x.status, 0, what);
  }
}

runTest(async function () {
  for (const row of DROPS) await dropInFlight('stall', row);
  for (const row of DROPS) await dropInFlight('stream', row);

  // --- reused every 10 frames against a stream without end (8 MiB a
  // second): each open closes the last exchange's connection, so the peer
  // never holds more than the one closing and the new one, and memory stays
  // bounded (exchanges left running would hold ~300 MiB by the end)
  {
    const tag = uniqueTag('reuse');
    const x = new XMLHttpRequest();
    let calls = 0;
    x.onreadystatechange = () => { calls++; };
    __test.gc();
    const rssBefore = procStatus('VmRSS');
    let rssMost = rssBefore;
    let mostOpen = 0;
    const REUSES = 40;
    for (let i = 0; i < REUSES; i++) {
      x.open('GET', NET.hold + '/stream/' + tag + '?rate=8388608');
      x.send();
      for (let f = 0; f < 10; f++) await netFrame();
      rssMost = Math.max(rssMost, procStatus('VmRSS'));
      if (i % 4 === 3) mostOpen = Math.max(mostOpen, (await holdStats(tag)).stream);
    }
    x.abort();
    const s = await waitForHold(tag, (s) => s.stream === 0, 2, 'every stream to be closed');
    assert(mostOpen <= 2, 'streams open at once: ' + mostOpen);
    assert(s.streamClosed >= REUSES / 2, 'the streams ran: ' + JSON.stringify(s));
    assertEq(calls, 0, 'no dropped exchange calls back');
    const grewMiB = (rssMost - rssBefore) / 1024;
    assert(grewMiB < 100, 'resident memory grew by ' + grewMiB.toFixed(0) + ' MiB');
  }
  assertEq(__test.takeReportedErrors(), []);
});
