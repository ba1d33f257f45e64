// Run by many_transfers.sh with few file descriptors left to the process
// (256): more sockets, then more requests, than there are descriptors. Each
// transfer that cannot have a socket fails like a network error (a socket:
// onerror, then onclose; a request: readyState 4, status 0, one callback);
// the others run to their end.
require('network/net_util.js');

runTest(async function () {
  const sockets = [];
  for (let i = 0; i < 300; i++) {
    const s = { ws: new WebSocket(NET.ws), events: [] };
    s.ws.onopen = () => s.events.push('open');
    s.ws.onerror = () => s.events.push('error');
    s.ws.onclose = () => s.events.push('close');
    sockets.push(s);
  }
  await waitFor(() => sockets.every((s) => s.events.length > 0 && s.events[0] === 'open' || s.events.length === 2),
                60, 'every socket to open or fail');
  const opened = sockets.filter((s) => s.events[0] === 'open');
  for (const s of sockets)
    assert(['["open"]', '["error","close"]'].indexOf(JSON.stringify(s.events)) >= 0, JSON.stringify(s.events));
  assert(opened.length > 0 && opened.length < 300, opened.length + ' sockets opened');
  for (const s of opened) s.ws.close();
  await waitFor(() => opened.every((s) => s.events.indexOf('close') >= 0), 30, 'the open sockets to close');

  const statuses = [];
  for (let i = 0; i < 300; i++) {
    const x = new XMLHttpRequest();
    x.onreadystatechange = () => { statuses.push(x.readyState === 4 ? x.status : -1); };
    x.open('GET', NET.http + '/slow?ms=300');
    x.send();
  }
  await waitFor(() => statuses.length === 300, 60, 'every request to end');
  await settle(0.2);
  const count = (v) => statuses.filter((s) => s === v).length;
  console.log(opened.length + ' of 300 sockets opened; ' + count(200) + ' of 300 requests answered, ' + count(0) +
              ' failed');
  assertEq(count(200) + count(0), 300, 'each request ended once, answered or failed: ' + JSON.stringify(statuses));
  assert(count(0) > 0 && count(200) > 0, 'the limit was reached, and requests within it were answered');
  assertEq(__test.takeReportedErrors(), []);
});
