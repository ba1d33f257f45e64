// One of two processes writing and reading the same store at the same time
// (started together by storage_contention.sh; LV_STORE_ROLE is "a" or "b").
// Every write lands, every key that exists reads back, in both processes.
const ls = sys.localStorage;
const me = __test.env('LV_STORE_ROLE');
const other = me === 'a' ? 'b' : 'a';
const N = Number(__test.env('LV_STORE_KEYS') || 3000);
const valueOf = (who, i) => 'value of ' + who + ' #' + i + ' \u2713';

function waitForKey(key, seconds) {
  const end = Date.now() + seconds * 1000;
  while (ls.getItem(key) !== '1') {
    assert(Date.now() < end, me + ': timed out waiting for ' + key);
    __test.sleep(2);
  }
}

// A fixed sequence per role, so a failure repeats.
let seed = me === 'a' ? 0x1234567 : 0x7654321;
function random() {
  seed ^= seed << 13; seed >>>= 0;
  seed ^= seed >>> 17;
  seed ^= seed << 5; seed >>>= 0;
  return seed / 4294967296;
}

assertEq(ls.getItem('shared'), 'seed \u2713', 'the seeded key');
ls.setItem(me + ':ready', '1');
waitForKey(other + ':ready', 60);

const problems = [];
function expect(key, wanted) {
  const got = ls.getItem(key);
  if (got !== wanted && problems.length < 20) problems.push(key + ' read ' + JSON.stringify(got));
}
let otherHigh = -1;
for (let i = 0; i < N; i++) {
  ls.setItem(me + ':' + i, valueOf(me, i));
  expect(me + ':' + i, valueOf(me, i));
  const j = Math.floor(random() * (i + 1));
  expect(me + ':' + j, valueOf(me, j));
  expect('shared', 'seed \u2713');
  // The other process writes in order: once one of its keys shows, every
  // earlier one must read back too.
  const seen = ls.getItem(other + ':' + i);
  if (seen !== '') {
    if (seen !== valueOf(other, i) && problems.length < 20) problems.push(other + ':' + i + ' read ' + seen);
    otherHigh = Math.max(otherHigh, i);
  }
  if (otherHigh >= 0) {
    const k = Math.floor(random() * (otherHigh + 1));
    expect(other + ':' + k, valueOf(other, k));
  }
}
ls.setItem(me + ':done', '1');
waitForKey(other + ':done', 120);
for (let i = 0; i < N; i++) {
  expect(me + ':' + i, valueOf(me, i));
  expect(other + ':' + i, valueOf(other, i));
}
assertEq(problems, [], me + ': every read of an existing key gives its value');
