// Which exchange a request header goes with: one set while an exchange is
// open and not yet sent goes with it; one set before open (on a new object,
// after abort, after a send, in the last exchange's callback) goes with the
// exchange the next open starts, never dropped silently; one exchange's
// headers never carry into the next. Conversions of the header that open the
// object themselves are followed.
require('network/net_util.js');

// The X- headers the echo peer received, as [name, value] pairs in order.
function sentHeaders(x) {
  return JSON.parse(x.responseText).headers.filter((h) => /^x-/i.test(h[0])).sort();
}

// Opens an echo exchange, runs afterOpen, sends it; resolves with what the
// peer received.
async function echo(x, afterOpen) {
  let done = false;
  x.onreadystatechange = () => { done = true; };
  x.open('GET', NET.http + '/echo');
  if (afterOpen) afterOpen();
  x.send();
  await waitFor(() => done, 10, 'the echo');
  return sentHeaders(x);
}

// [what, async (x) => headers the measured exchange carried, expected]
const ROWS = [
  ['set on a new object before its first open', async (x) => {
    x.setRequestHeader('X-Before-Open', 'v');
    return echo(x);
  }, [['X-Before-Open', 'v']]],
  ['set after open (this exchange)', async (x) => echo(x, () => x.setRequestHeader('X-After-Open', 'v')),
   [['X-After-Open', 'v']]],
  ['set before open and again after it, same name', async (x) => {
    x.setRequestHeader('X-Twice', 'a');
    return echo(x, () => x.setRequestHeader('X-Twice', 'b'));
  }, [['X-Twice', 'a,b']]],
  ['set after abort, before the next open', async (x) => {
    x.open('GET', NET.http + '/slow?ms=200');
    x.setRequestHeader('X-Aborted', 'gone');
    x.send();
    x.abort();
    x.setRequestHeader('X-After-Abort', 'v');
    return echo(x);
  }, [['X-After-Abort', 'v']]],
  ['set after a completed exchange, before the next open', async (x) => {
    x.setRequestHeader('X-First', 'one');
    await echo(x);
    x.setRequestHeader('X-Between', 'v');
    return echo(x);
  }, [['X-Between', 'v']]],
  ['set while an exchange runs (after its send), for the next', async (x) => {
    let first = false;
    x.onreadystatechange = () => { first = true; };
    x.open('GET', NET.http + '/slow?ms=100');
    x.send();
    x.setRequestHeader('X-For-Next', 'v');
    await waitFor(() => first, 10, 'the first exchange');
    return echo(x);
  }, [['X-For-Next', 'v']]],
  ['set in the last exchange\'s callback, then reopened there', async (x) => {
    let got = null;
    x.onreadystatechange = function () {
      if (got === null && x.responseText === 'hello world') {
        got = false;
        x.setRequestHeader('X-In-Callback', 'v');
        x.open('GET', NET.http + '/echo');
        x.send();
      } else if (got === false) {
        got = sentHeaders(x);
      }
    };
    x.open('GET', NET.http + '/text');
    x.send();
    await waitFor(() => got, 10, 'the reopened exchange');
    return got;
  }, [['X-In-Callback', 'v']]],
  ['set before open, then opened twice: the first open\'s exchange takes it and goes', async (x) => {
    x.setRequestHeader('X-Dropped-With-Its-Exchange', 'v');
    x.open('GET', NET.http + '/text');
    return echo(x);
  }, []],
  ['its value\'s conversion opens the object: the opened exchange takes it', async (x) => {
    let done = false;
    x.onreadystatechange = () => { done = true; };
    x.setRequestHeader('X-Opened-Inside', { toString() { x.open('GET', NET.http + '/echo'); __test.gc(); return 'v'; } });
    x.send();
    await waitFor(() => done, 10, 'the echo');
    return sentHeaders(x);
  }, [['X-Opened-Inside', 'v']]],
  ['its name\'s conversion aborts the open exchange: the next one takes it', async (x) => {
    x.open('GET', NET.http + '/echo');
    x.setRequestHeader({ toString() { x.abort(); return 'X-Name-Aborted'; } }, 'v');
    return echo(x);
  }, [['X-Name-Aborted', 'v']]],
];

runTest(async function () {
  for (const [what, run, expected] of ROWS) {
    const x = new XMLHttpRequest();
    assertEq(await run(x), expected, what);
    __test.gc();
  }
  assertEq(__test.takeReportedErrors(), []);
});
