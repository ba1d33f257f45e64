// The scenes of bench_slow_names.sh, run by the script test runner inside the
// tests' name server's network: when each WebSocket to a host name opens or
// fails (seconds from the scene's start), and in a reconnect loop how many
// lookups the name server got. Prints only; nothing here is a test.
require('network/net_util.js');

const PORT = Number(/:(\d+)$/.exec(NET.ws)[1]);

function socketTo(host, t0, out) {
  const ws = new WebSocket('ws://' + host + ':' + PORT + '/');
  const note = (what) => () => out.push(host + ' ' + what + ' at ' + ((Date.now() - t0) / 1000).toFixed(2) + ' s');
  ws.onopen = note('open');
  ws.onerror = note('error');
  ws.onclose = note('close');
  return ws;
}

function queries(prefix) {
  const log = __test.readFile(__test.env('LV_DNS_LOG')) || '';
  return log.split('\n').filter((l) => (l.split(' ')[2] || '').indexOf(prefix) === 0).length;
}

async function scene(name, hosts, seconds) {
  const t0 = Date.now(), out = [];
  const sockets = hosts.map((h) => socketTo(h, t0, out));
  await settle(seconds);
  for (const ws of sockets) if (ws.readyState < 2) ws.close();
  await settle(0.5);
  console.log(name + ': ' + out.join('; '));
}

runTest(async function () {
  await scene('four 3 s names, then localhost',
              ['slow3000-a.test', 'slow3000-b.test', 'slow3000-c.test', 'slow3000-d.test', 'localhost'], 12);
  await scene('a name that never answers, then localhost', ['never-once.test', 'localhost'], 11);
  // A game that tries again every second for 20 s against a dead name.
  const t0 = Date.now(), out = [];
  let ws = null;
  for (let i = 1; i <= 20; i++) {
    if (ws) ws.close();
    ws = socketTo('never-loop' + i + '.test', t0, []);
    await settle(1);
  }
  const local = socketTo('localhost', t0, out);
  await settle(3);
  ws.close();
  local.close();
  await settle(0.5);
  console.log('reconnect loop, 20 tries a second apart: names looked up while the loop ran: ' +
              (function () { let n = 0; for (let i = 1; i <= 20; i++) if (queries('never-loop' + i + '.test')) n++; return n; })() +
              ' of 20; then ' + out.filter((l) => / (open|error) /.test(l)).join('; '));
  await settle(12);
  console.log('12 s later, queries for the 20 closed sockets\' names: ' + queries('never-loop'));
});
