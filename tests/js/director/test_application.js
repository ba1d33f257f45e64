// cc.Application as a game uses it: getInstance gives the program's one
// application object (the same script object every time, of class
// cc.Application, again after a restart); getTargetPlatform gives the
// platform the shell reports, as __getPlatform does; getCurrentLanguage
// follows the locale of the environment (LC_ALL, then LC_MESSAGES, then
// LANG); openURL hands a web address to the desktop's opener (xdg-open,
// found on PATH) as its one argument, without a shell, and returns while the
// opener still runs. Anything but a web address opens nothing.

// Waits (10 s at most) for pred() to hold, a frame at a time.
async function waitFor(pred, what) {
  for (const t0 = Date.now(); !pred(); await runFrames(1)) {
    if (Date.now() - t0 > 10000) throw new Error('timed out waiting for ' + what);
    __test.sleep(10);
  }
}

(async function () {
  if (__test.phase === 1) {
    assert(cc.Application.getInstance() instanceof cc.Application, 'after a restart too');
    return;
  }
  const app = cc.Application.getInstance();
  assert(app instanceof cc.Application, 'getInstance gives a cc.Application: ' + app);
  const pairs = __test.pairCount();
  assert(cc.Application.getInstance() === app, 'the same object every time');
  assertEq(__test.pairCount(), pairs, 'no new pair for a later call');
  assertThrows(() => new cc.Application(), undefined, 'scripts cannot make one');

  assertEq(app.getTargetPlatform(), __getPlatform(), 'the platform, as __getPlatform gives it');
  assertEq(app.getTargetPlatform(), 0, 'the platform the shell reports (Windows)');

  // [LC_ALL, LC_MESSAGES, LANG, the language]: 0 English, 1 Chinese, 2 French,
  // 4 German, 7 Russian, 9 Japanese, 13 Norwegian.
  const LOCALES = [
    [undefined, undefined, 'fr_FR.UTF-8', 2],
    ['de_DE.UTF-8', 'ja_JP.UTF-8', 'fr_FR.UTF-8', 4],
    [undefined, 'ja_JP.UTF-8', 'fr_FR.UTF-8', 9],
    ['', '', 'ru_RU.UTF-8', 7],
    [undefined, undefined, 'zh_CN', 1],
    [undefined, undefined, 'nb_NO.UTF-8', 13],
    [undefined, undefined, 'C', 0],
    [undefined, undefined, 'POSIX', 0],
    [undefined, undefined, 'xx_YY.UTF-8', 0],
    [undefined, undefined, undefined, 0],
  ];
  const saved = ['LC_ALL', 'LC_MESSAGES', 'LANG'].map((n) => __test.env(n));
  for (const [all, messages, lang, language] of LOCALES) {
    __test.setEnv('LC_ALL', all);
    __test.setEnv('LC_MESSAGES', messages);
    __test.setEnv('LANG', lang);
    assertEq(app.getCurrentLanguage(), language, 'LC_ALL ' + all + ', LC_MESSAGES ' + messages + ', LANG ' + lang);
  }
  ['LC_ALL', 'LC_MESSAGES', 'LANG'].forEach((n, i) => __test.setEnv(n, saved[i]));

  // The opener stands in for the desktop's: it writes its arguments to
  // LV_OPENED and ends once LV_OPENED.go is there.
  const openers = __test.env('LV_TEST_SOURCE_DIR') + '/js/director/fixtures/opener';
  const path = __test.env('PATH');
  const work = cc.FileUtils.getInstance().getWritablePath();
  __test.setEnv('PATH', openers + ':' + path);
  let opened = 0;
  async function open(url) {
    const record = work + 'opened_' + ++opened;
    __test.setEnv('LV_OPENED', record);
    __test.takeLog();
    const result = app.openURL(url);
    return { result, record, log: __test.takeLog() };
  }
  // The record of an opener that should not have started, once one would
  // have written it.
  async function recordOf(got) {
    __test.sleep(300);
    await runFrames(1);
    return __test.readFile(got.record);
  }

  // A web address reaches the opener whole, as its one argument, and no
  // shell reads it; openURL has returned before the opener ends.
  const injected = work + 'injected';
  for (const url of ['https://example.com/', 'http://127.0.0.1:9/page?a=1&b=2',
                     "https://example.com/a b?q=$(touch " + injected + ");x='y'`touch " + injected + "`|&;<>*"]) {
    const got = await open(url);
    assertEq(got.result, true, url + ': opened');
    await waitFor(() => __test.readFile(got.record) !== null, url + ': the opener started');
    assertEq(__test.readFile(got.record), '1\n' + url + '\n', url + ': the opener has it as its one argument');
    assertEq(__test.readFile(got.record + '.end'), null, url + ': the opener still runs');
    __test.writeFile(got.record + '.go', '');
    await waitFor(() => __test.readFile(got.record + '.end') !== null, url + ': the opener ended');
    assertEq(__test.readFile(got.record + '.end'), 'released\n', url + ': openURL did not wait for the opener');
    assertEq(got.log, [], url + ': nothing logged');
  }
  assertEq(__test.readFile(injected), null, 'no shell ran the address');

  // Anything but a web address opens nothing.
  const others = [];
  for (const url of ['file:///etc/passwd', 'javascript:alert(1)', 'mailto:me@example.com', '--help', '-x https://a.b/',
                     'www.example.com', '', ' https://example.com/'])
    others.push([url, await open(url)]);
  __test.sleep(300);
  await runFrames(1);
  for (const [url, got] of others)
    assertEq([got.result, __test.readFile(got.record), got.log], [false, null, []], JSON.stringify(url) + ': not opened');

  // Without an opener on PATH, or without a thread to wait for it, nothing
  // opens; the latter says why.
  __test.setEnv('PATH', work + 'nothing-here');
  let got = await open('https://example.com/');
  assertEq([got.result, await recordOf(got), got.log], [false, null, []], 'no opener');
  __test.setEnv('PATH', openers + ':' + path);
  assert(__test.spendThreads(), 'threads spent');
  try {
    got = await open('https://example.com/spent');
  } finally {
    __test.returnThreads();
  }
  assertEq([got.result, await recordOf(got), got.log], [false, null, ['Application: "https://example.com/spent" is not opened ' +
    '(the thread that waits for its opener cannot start: Resource temporarily unavailable)']], 'no thread');
  // Once threads are back, it opens again.
  got = await open('https://example.com/back');
  assertEq(got.result, true, 'opened once threads are back');
  await waitFor(() => __test.readFile(got.record) !== null, 'the opener started');
  __test.writeFile(got.record + '.go', '');
  await waitFor(() => __test.readFile(got.record + '.end') !== null, 'the opener ended');
  __test.setEnv('PATH', path);

  __restartVM();
})().catch((e) => __test.fail('uncaught: ' + e + (e && e.stack ? '\n' + e.stack : '')));
