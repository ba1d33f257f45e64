// Shared by the tests of the part files an update leaves (loaded with
// require after net_util.js): the HTTP peer's file store, a manager whose
// events are recorded, and the files under a folder.
var PARTS = (function () {
  var fu = cc.FileUtils.getInstance();
  var C = { FINISHED: 8, FAILED: 9, ERROR_UPDATING: 7, NEW_VERSION: 3, UP_TO_DATE: 4 };

  async function request(method, path, body) {
    var answer = null;
    var x = new XMLHttpRequest();
    x.open(method, NET.http + path);
    x.onreadystatechange = function () { answer = { status: x.status, text: x.responseText }; };
    if (body === undefined) x.send(); else x.send(body);
    await waitFor(function () { return answer; }, 10, method + ' ' + path);
    return answer;
  }
  // Stores a file at the peer (served after `serveMs` when given); gives its MD5.
  async function put(prefix, name, text, serveMs) {
    var r = await request('PUT', '/store/' + prefix + name + (serveMs ? '?serve_ms=' + serveMs : ''), text);
    assertEq(r.status, 201, 'stored ' + name);
    return (await request('GET', '/md5/' + prefix + name)).text;
  }
  // A manager kept by the script, with its events' codes in `codes`.
  function manager(manifest, storage) {
    var am = cc.AssetsManager.create(manifest, storage);
    am.retain();
    var codes = [];
    var listener = cc.EventListenerAssetsManager.create(am, function (e) { codes.push(e.getEventCode()); });
    cc.Director.getInstance().getEventDispatcher().addEventListenerWithFixedPriority(listener, 1);
    return { am: am, codes: codes };
  }
  // Every file under `folder` (relative names, sorted; folders end in '/').
  function filesUnder(folder) {
    var out = [];
    (function walk(rel) {
      var names = __test.listDir(folder + rel) || [];
      for (var i = 0; i < names.length; i++) {
        var n = names[i];
        if (n === '.' || n === '..') continue;
        var sub = __test.listDir(folder + rel + n);
        if (sub) walk(rel + n + '/');
        else out.push(rel + n);
      }
    })('');
    return out.sort();
  }
  return { fu: fu, C: C, put: put, manager: manager, filesUnder: filesUnder };
})();
