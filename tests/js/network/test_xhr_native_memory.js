// What a request's native holds (its address, headers, the request it will
// send, the response and its body) is told to the collector for as long as
// its script object holds it: each request tells at least what it holds,
// less as a new open drops the last response, and all of it is taken back
// when the object is collected. A game that drops finished requests without
// asking for a collection is collected as their memory grows.
require('network/net_util.js');

async function collect() {
  await runFrames(2);
  __test.gc();
  __test.gc();
}

// Resolves with the request once it ended.
function ended(x) {
  return new Promise((resolve) => {
    x.onreadystatechange = () => { if (x.readyState === 4) resolve(x); };
  });
}

async function fetched(path, body) {
  const x = new XMLHttpRequest();
  const done = ended(x);
  x.open(body === undefined ? 'GET' : 'POST', NET.http + path);
  if (body === undefined) x.send();
  else x.send(body);
  await waitFor(() => x.readyState === 4, 30, path);
  return done;
}

const LONG = 'a'.repeat(8000);
const MIB = 1024 * 1024;

// [what, make(): a request (or a promise of one), the least told for it
// beyond a fresh request's]
const ROWS = [
  ['a fresh request', () => new XMLHttpRequest(), 0],
  ['opened to a long address', () => {
    const x = new XMLHttpRequest();
    x.open('GET', NET.http + '/text?' + LONG);
    return x;
  }, 8000],
  ['a long request header set', () => {
    const x = new XMLHttpRequest();
    x.open('POST', NET.http + '/echo');
    x.setRequestHeader('X-Long', LONG);
    return x;
  }, 8000],
  ['a header set for the next open', () => {
    const x = new XMLHttpRequest();
    x.setRequestHeader('X-Long', LONG);
    return x;
  }, 8000],
  ['a body of 1 MiB received', () => fetched('/sized?n=' + MIB), MIB],
  ['500 header fields received', () => fetched('/manyheaders?n=500'), 500 * 128],
  ['a long body sent and echoed', () => fetched('/echo', LONG), 8000],
];

async function toldPerRequest() {
  await collect();
  const base = __test.nativeMemoryTold();
  let fresh = null;
  for (const [what, make, least] of ROWS) {
    await collect();
    const before = __test.nativeMemoryTold();
    let kept = [];
    for (let i = 0; i < 4; i++) kept.push(await make());
    const told = (__test.nativeMemoryTold() - before) / kept.length;
    if (fresh === null) {
      fresh = told;
      assert(fresh >= 200 && fresh < 4096, what + ': told ' + fresh + ' bytes');
    }
    assert(told >= fresh + least && told < fresh + least * 1.5 + 4096,
           what + ': told ' + told + ' bytes, at least ' + (fresh + least));
    kept = null;
    await collect();
    assertEq(__test.nativeMemoryTold(), before, what + ': taken back when collected');
  }
  assertEq(__test.nativeMemoryTold(), base, 'all taken back');
}

// A response kept, then dropped by a new open: what is told follows.
async function toldFollowsTheResponse() {
  await collect();
  const before = __test.nativeMemoryTold();
  const x = await fetched('/sized?n=' + 2 * MIB);
  const withBody = __test.nativeMemoryTold() - before;
  assert(withBody >= 2 * MIB, 'told with a body of 2 MiB: ' + withBody);
  assertEq(x.response.length, 2 * MIB);
  x.open('GET', NET.http + '/text');
  const reopened = __test.nativeMemoryTold() - before;
  assert(reopened < 8192, 'told once open dropped the body: ' + reopened);
  x.abort();
  assert(__test.nativeMemoryTold() - before < 8192, 'told after abort');
}

// 300 requests for 256 KiB each (75 MiB in all), each dropped once ended,
// with no collection asked for: the collector runs as their memory grows,
// so what is told at once stays far below what was received.
async function pollingWithoutAsking() {
  await collect();
  const before = __test.nativeMemoryTold();
  let peak = 0;
  for (let i = 0; i < 300; i += 4) {
    const batch = [];
    for (let k = 0; k < 4; k++) batch.push(fetched('/sized?n=' + 256 * 1024));
    for (const p of batch) assertEq((await p).status, 200);
    peak = Math.max(peak, __test.nativeMemoryTold() - before);
  }
  assert(peak < 40 * MIB, 'at most ' + (peak / MIB).toFixed(1) + ' MiB held by finished requests of 75 MiB received');
  await collect();
  assertEq(__test.nativeMemoryTold(), before, 'all taken back');
}

runTest(async function () {
  await toldPerRequest();
  await toldFollowsTheResponse();
  await pollingWithoutAsking();
  assertEq(__test.takeReportedErrors(), []);
});
