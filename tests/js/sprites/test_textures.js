// cc.Texture2D and cc.TextureCache: decoded PNG and JPEG sizes and formats,
// the cache by full path, asynchronous loads completing on a later frame
// with `this` the cache, unbinding, and the telling rows.
const RED = 'sprites/fixtures/red4x3.png';    // RGBA
const RGB = 'sprites/fixtures/rgb2x2.png';    // RGB, no alpha
const BLUE = 'sprites/fixtures/blue5x7.jpg';  // JPEG
const RGBA8888 = 2, RGB888 = 3, A8 = 5;

// The runner's frames take no time: loads on the worker are waited for in
// milliseconds, a frame each.
const settle = (predicate) => waitUntil(() => { if (predicate()) return true; __test.sleep(2); return false; }, 2500);

(async function () {
  const cache = new cc.TextureCache();
  const rows = [
    [RED, 4, 3, RGBA8888, 32, 'RGBA8888', true],
    [RGB, 2, 2, RGB888, 24, 'RGB888', false],
    [BLUE, 5, 7, RGB888, 24, 'RGB888', false],
  ];
  for (const [file, w, h, format, bits, name, alpha] of rows) {
    const t = cache.addImage(file);
    assert(t instanceof cc.Texture2D, file);
    assertEq([t.getPixelsWide(), t.getPixelsHigh(), t.getContentSize(), t.getContentSizeInPixels()],
             [w, h, { width: w, height: h }, { width: w, height: h }], file + ' size');
    assertEq([t.getPixelFormat(), t.getBitsPerPixelForFormat(), t.getStringForFormat(), t.hasPremultipliedAlpha()],
             [format, bits, name, alpha], file + ' format');
    assert(cache.addImage(file) === t, file + ': the same texture object from the cache');
    assert(cache.getTextureForKey(file) === t, file + ': by key');
  }
  for (const bad of ['sprites/fixtures/missing.png', 'sprites/fixtures/notimage.png', 'sprites/fixtures/truncated.png']) {
    assertEq(cache.addImage(bad), null, bad);
  }
  assertEq(cache.getTextureForKey('nothing'), null);
  assert(/Number of textures = 3/.test(cache.getDescription()), cache.getDescription());
  assert(/3 textures/.test(cache.getCachedTextureInfo()), cache.getCachedTextureInfo());

  const t = cache.getTextureForKey(RED);
  assertEq([t.getBitsPerPixelForFormat(A8), t.getBitsPerPixelForFormat(RGB888)], [8, 24]);
  assertThrows(() => t.getBitsPerPixelForFormat('x'),
               'js_cocos2dx_Texture2D_getBitsPerPixelForFormat : wrong number of arguments');
  t.setMaxS(0.5);
  t.setMaxT('x');
  assertEq(t.getMaxS(), 0.5);
  assert(Number.isNaN(t.getMaxT()), 'a float argument reads NaN from a non-number');
  t.setAliasTexParameters();
  t.setAntiAliasTexParameters();
  t.drawAtPoint({ x: 1, y: 2 });
  t.drawInRect({ x: 0, y: 0, width: 1, height: 1 });
  assertEq(t.hasMipmaps(), false);
  t.generateMipmap();
  assertEq(t.hasMipmaps(), false, '4x3 is no power of two');
  assert(/Dimensions = 4 x 3/.test(t.getDescription()), t.getDescription());
  assertEq(t.getShaderProgram(), null);

  // initWithString: the chain by count, the fixed alignments.
  const text = new cc.Texture2D();
  assertEq(text.initWithString('Hello', 'Arial', 10), true);
  assertEq([text.getPixelsWide(), text.getPixelsHigh(), text.getPixelFormat()], [26, 12, A8], 'measured like a label');
  const helloSize = cc.Label.createWithSystemFont('Hello', 'Arial', 10).getContentSize();
  assertEq([text.getPixelsWide(), text.getPixelsHigh()], [helloSize.width, helloSize.height], 'the label of that text');
  assertEq(text.initWithString('Hi', 'Arial', 10, { width: 40, height: 20 }), true);
  assertEq([text.getPixelsWide(), text.getPixelsHigh()], [40, 20], 'the dimensions given');
  assertEq(text.initWithString('Hi', 'Arial', 10, { width: 40, height: 20 }, 2, 1), true);
  assertEq(text.initWithString('Hi', { fontName: 'Arial', fontSize: 10 }), true);
  for (const args of [['a'], ['a', 'b', 1, {}, 0, 0, 0]]) {
    assertThrows(() => text.initWithString(...args), 'js_cocos2dx_Texture2D_initWithString : wrong number of arguments');
  }
  // initWithMipmaps never succeeds, after converting its numbers: its first
  // argument has no conversion, whatever it is (an object without a native
  // included), and the texture is left as it was.
  const size = [text.getPixelsWide(), text.getPixelsHigh()];
  for (const first of [null, undefined, 5, 'mip', {}, [], text, new cc.Node(), 'counted']) {
    let seen = 0;
    const counted = { valueOf() { ++seen; return 1; } };
    const err = assertThrows(() => text.initWithMipmaps(first === 'counted' ? counted : first, counted, counted, counted, counted));
    assertEq([err.message, seen], ['js_cocos2dx_Texture2D_initWithMipmaps : Error processing arguments', 4], String(first));
    assertEq([text.getPixelsWide(), text.getPixelsHigh()], size);
  }
  assertThrows(() => text.initWithMipmaps(), /js_cocos2dx_Texture2D_initWithMipmaps : wrong number of arguments: 0, was expecting 5/);
  assertThrows(() => text.initWithImage(null), 'js_cocos2dx_Texture2D_initWithImage : wrong number of arguments');
  assertThrows(() => text.initWithImage({}), /^Invalid Native Object$/);
  assertThrows(() => cache.addImage({}, 'k'), /^Invalid Native Object$/);

  // Default alpha pixel format (static).
  const before = cc.Texture2D.getDefaultAlphaPixelFormat();
  cc.Texture2D.setDefaultAlphaPixelFormat(A8);
  assertEq(cc.Texture2D.getDefaultAlphaPixelFormat(), A8);
  cc.Texture2D.setDefaultAlphaPixelFormat(before);
  assertThrows(() => cc.Texture2D.setDefaultAlphaPixelFormat(NaN),
               'js_cocos2dx_Texture2D_setDefaultAlphaPixelFormat : Error processing arguments');
  assertThrows(() => cc.Texture2D.getDefaultAlphaPixelFormat(1),
               'js_cocos2dx_Texture2D_getDefaultAlphaPixelFormat : wrong number of arguments');
  assertThrows(() => t.setShaderProgram(null), 'js_cocos2dx_Texture2D_setGLProgram : Error processing arguments');
  assertThrows(() => cache.removeTexture(null), 'js_cocos2dx_TextureCache_removeTexture : Error processing arguments');

  // --- asynchronous loads: on a later frame, on the main thread, `this` the cache
  // The director's cache: a cache made with `new` goes with the frame's
  // autorelease pool (no retain on its prototype), and its loads with it.
  const async = cc.Director.getInstance().getTextureCache();
  assert(async instanceof cc.TextureCache && async === cc.Director.getInstance().getTextureCache());
  const got = [];
  const frameAtCall = cc.Director.getInstance().getTotalFrames();
  async.addImageAsync(BLUE, function (tex) { got.push({ tex, self: this, frame: cc.Director.getInstance().getTotalFrames() }); });
  async.addImageAsync('sprites/fixtures/missing.png', function (tex) { got.push({ tex, self: this }); });
  assertEq(got.length, 0, 'nothing completes during the call');
  await settle(() => got.length === 2);
  assert(got[0].self === async && got[1].self === async, '`this` is the cache object');
  assert(got[0].tex instanceof cc.Texture2D && got[0].tex.getPixelsHigh() === 7, 'the loaded texture');
  assert(got[0].frame > frameAtCall, 'completed on a later frame');
  assertEq(got[1].tex, null, 'a file that cannot be loaded gives null');
  assert(async.getTextureForKey(BLUE) === got[0].tex, 'the texture is cached');

  // A cached file completes too (on a later frame); unbinding drops callbacks.
  let cachedCalls = 0;
  async.addImageAsync(BLUE, () => { ++cachedCalls; });
  assertEq(cachedCalls, 0, 'not during the call, even when cached');
  await runFrames(2);
  assertEq(cachedCalls, 1, 'a cached file');
  let redCalls = 0, rgbCalls = 0;
  async.addImageAsync(RED, () => { ++redCalls; });
  async.addImageAsync(RGB, () => { ++rgbCalls; });
  async.unbindImageAsync(RED);
  await settle(() => rgbCalls === 1);
  await runFrames(2);
  assertEq(redCalls, 0, 'unbindImageAsync drops that file\'s callback');
  assert(async.getTextureForKey(RED) !== null, 'the load itself went on');
  async.removeAllTextures();
  async.addImageAsync(RED, () => { ++redCalls; });
  async.addImageAsync(BLUE, () => { ++redCalls; });
  async.unbindAllImageAsync();
  await runFrames(30);
  assertEq(redCalls, 0, 'unbindAllImageAsync drops every callback');

  // A throwing callback is reported once and the engine goes on.
  __test.takeReportedErrors();
  let after = false;
  async.addImageAsync(RGB, function () { throw new Error('from the callback'); });
  async.addImageAsync(RGB, function () { after = true; });
  await settle(() => after);
  const reported = __test.takeReportedErrors();
  assertEq(reported.length, 1, 'one report: ' + JSON.stringify(reported));

  // The argument rows.
  assertThrows(() => async.addImageAsync(RED), /js_cocos2dx_TextureCache_addImageAsync : wrong number of arguments: 1, was expecting 2/);
  for (const notFn of [5, null, undefined, {}, 'f']) {
    assertThrows(() => async.addImageAsync(RED, notFn), 'js_cocos2dx_TextureCache_addImageAsync : Error processing arguments');
  }
  assertThrows(() => async.addImageAsync({ toString() { throw new Error('no text'); } }, () => {}), /no text/);

  // reload, remove
  assertEq(async.reloadTexture(RED), true);
  assertEq(async.reloadTexture('sprites/fixtures/missing.png'), false);
  async.removeTextureForKey(RED);
  assertEq(async.getTextureForKey(RED), null, 'removeTextureForKey');
  async.removeTexture(async.addImage(BLUE));
  assertEq(async.getTextureForKey(BLUE), null, 'removeTexture');
  async.removeAllTextures();
  async.removeUnusedTextures();
  // After waitForQuit loads still complete, with null.
  async.waitForQuit();
  let quitResult;
  async.addImageAsync(RED, (tex) => { quitResult = tex; });
  await settle(() => quitResult !== undefined);
  assertEq(quitResult, null, 'no worker: null');
  assertEq(__test.takeReportedErrors(), []);
})().catch((e) => { __test.fail(String(e) + "\n" + (e && e.stack)); });
