// XMLHttpRequest against a server that lies: bodies past the size limit
// (sized, chunked, endless, decompressing to far more), compressed streams
// cut short or corrupt, responses cut inside their header or body, too many
// header fields or continuation lines, doubled status lines, header bytes that are not UTF-8,
// repeated fields and trailers. Each failure reaches the script as one
// callback at readyState 4 with status 0.
require('network/net_util.js');

const DEFAULT_LIMIT = 256 * 1024 * 1024;

// One exchange: resolves with what the callback saw, or with {failed: true}
// when the exchange ended in a network error (one callback at readyState 4
// with status 0 and no body).
async function fetch(path, setup) {
  const x = new XMLHttpRequest();
  let seen = null, calls = 0;
  x.open('GET', NET.http + path);
  x.onreadystatechange = function () {
    calls++;
    seen = { readyState: x.readyState, status: x.status, statusText: x.statusText, text: x.responseText, all: x.getAllResponseHeaders(),
             header: {} };
    for (const n of ['X-Name', 'X-Plain', 'X-Utf8', 'X-Dup', 'x-dup', 'Set-Cookie', 'X-Trailer', 'Content-Type'])
      seen.header[n] = x.getResponseHeader(n);
    x.responseType = 'arraybuffer';
    seen.bytes = x.response ? x.response.byteLength : null;
    x.responseType = 'json';
    seen.json = x.response;
  };
  if (setup) setup(x);
  x.send();
  await waitFor(() => calls > 0, 60, path);
  await settle(0.05);
  assertEq(calls, 1, 'one callback for ' + path);
  if (seen.status === 0) {
    assertEq([seen.readyState, seen.statusText, seen.text, seen.bytes, seen.all], [4, '', '', null, ''],
             'a network error for ' + path);
    return { failed: true };
  }
  return seen;
}

runTest(async function () {
  // --- the limit itself
  assertEq(XMLHttpRequest.maxResponseSize, DEFAULT_LIMIT, 'documented default');
  const d = Object.getOwnPropertyDescriptor(XMLHttpRequest, 'maxResponseSize');
  assert(d && d.get && d.set && !d.configurable, 'an accessor on the class');
  const settings = [
    [1, 1], [4096, 4096], [2147483647, 2147483647], [{ valueOf: () => 100 }, 100],
    [0, null], [-1, null], [1.5, null], [NaN, null], [Infinity, null], [2147483648, null], ['abc', null],
  ];
  for (const [value, expected] of settings) {
    XMLHttpRequest.maxResponseSize = 777;
    if (expected === null) {
      assertThrows(() => { XMLHttpRequest.maxResponseSize = value; },
                   'Invalid value for property maxResponseSize: a whole number of bytes from 1 to 2147483647 expected');
      assertEq(XMLHttpRequest.maxResponseSize, 777, 'a refused value changes nothing: ' + value);
    } else {
      XMLHttpRequest.maxResponseSize = value;
      assertEq(XMLHttpRequest.maxResponseSize, expected, String(value));
    }
  }
  assertThrows(() => { XMLHttpRequest.maxResponseSize = { valueOf() { throw new Error('no size'); } }; }, 'no size');

  // --- bodies past the limit fail like a network error; at the limit they arrive
  const bodies = [
    // [limit, path, bytes delivered or null for a failed exchange]
    [4096, '/sized?n=4096', 4096],
    [4096, '/sized?n=4097', null],
    [4096, '/sized?n=4096&chunked=1', 4096],
    [4096, '/sized?n=4097&chunked=1', null],
    [1 << 20, '/endless', null],
    [1 << 20, '/gzipbomb?mb=16', null],
    [16 << 20, '/gzipbomb?mb=16', 16 << 20],
    [DEFAULT_LIMIT, '/truncgzip', null],
    [DEFAULT_LIMIT, '/baddeflate', null],
    [DEFAULT_LIMIT, '/gzip', 4000 * 13 + 3],
  ];
  for (const [limit, path, bytes] of bodies) {
    XMLHttpRequest.maxResponseSize = limit;
    const r = await fetch(path);
    if (bytes === null) {
      assertEq(r, { failed: true }, path + ' with a limit of ' + limit);
    } else {
      assertEq([r.status, r.bytes], [200, bytes], path + ' with a limit of ' + limit);
    }
  }
  XMLHttpRequest.maxResponseSize = DEFAULT_LIMIT;
  // The limit is taken when the request is sent.
  const late = new XMLHttpRequest();
  let lateSeen = null;
  late.open('GET', NET.http + '/sized?n=5000');
  late.onreadystatechange = () => { lateSeen = late.status; };
  XMLHttpRequest.maxResponseSize = 4096;
  late.send();
  XMLHttpRequest.maxResponseSize = DEFAULT_LIMIT;
  await waitFor(() => lateSeen !== null, 30, 'late');
  assertEq(lateSeen, 0, 'the limit at send applies');

  // --- the status line and header bytes
  const dup = await fetch('/dupstatus');
  assertEq([dup.status, dup.statusText, dup.text], [200, '200 OK', 'dup'], 'only the first token names the protocol');
  const l1 = await fetch('/latin1');
  assertEq([l1.status, l1.statusText], [200, '200 Tr\u00e8s'], 'a Latin-1 reason phrase');
  assertEq([l1.header['X-Name'], l1.header['X-Plain'], l1.header['X-Utf8']], [' caf\u00e9', ' plain', ' \u2713'],
           'each header read as UTF-8 when it is, else as Latin-1');
  assert(l1.all.indexOf('X-Name:  caf\u00e9\n') >= 0 && l1.all.indexOf('X-Plain:  plain\n') >= 0, l1.all);
  const rep = await fetch('/repeated');
  assertEq(rep.header['X-Dup'], ' one, two, three', 'repeated fields joined, under the first spelling');
  assertEq(rep.header['x-dup'], null);
  assertEq(rep.header['Set-Cookie'], ' a=1; Expires=Wed, 21 Oct 2037 07:28:00 GMT\n b=2', 'cookies kept apart');
  assertEq(rep.all.split('\n').filter((l) => l.indexOf('Set-Cookie:') === 0).length, 2, rep.all);
  assertEq(rep.all.split('\n').filter((l) => /^x-dup:/i.test(l)).length, 1, rep.all);
  const tr = await fetch('/trailers');
  assertEq([tr.status, tr.text, tr.header['X-Trailer'], tr.header['Content-Type']],
           [200, 'trailed', null, ' text/plain'], 'trailers are no response headers');
  assert(tr.all.indexOf('evil') < 0, tr.all);

  // --- responses cut short or with too many header fields fail as network
  // errors; up to the bound, every field arrives
  const cuts = [
    // [path, fields expected or null for a failed exchange]
    ['/cutheader', null],             // closed inside "Content-Le"
    ['/cutheader?at=status', null],    // closed inside the status line
    ['/cutheader?at=blank', null],     // every field, but no blank line
    ['/cutbody', null],                // Content-Length 100, 10 bytes sent
    ['/manyheaders?n=996', 996],       // 1000 fields with Server, Date, Content-Type and -Length
    ['/manyheaders?n=997', null],      // one past the bound
    ['/manyheaders?n=40000', null],
    ['/manyheaders?n=100&folded=1', 1],  // one field on 100 continuation lines
    ['/manyheaders?n=101&folded=1', null],
    ['/manyheaders?n=15000&folded=1', null],
  ];
  for (const [path, fields] of cuts) {
    const r = await fetch(path);
    if (fields === null) {
      assertEq(r, { failed: true }, path);
    } else {
      assertEq(r.status, 200, path);
      assertEq(r.all.split('\n').filter((l) => /^X-Field-/.test(l)).length, fields, path);
    }
  }

  // --- a JSON body nested far too deep for a recursive reader
  const deep = await fetch('/deepjson?n=200000');
  assertEq(deep.status, 200);
  assert(Array.isArray(deep.json) || typeof deep.json === 'string', 'parsed or left as text');
  assertEq(__test.takeReportedErrors(), []);
});
