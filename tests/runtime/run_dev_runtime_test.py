"""Runs the real program in development mode (under the X server the caller
started) on a small game made in a scratch directory, and drives it with the
development client: uploads, console commands, the debugger, and a normal
start-up that must open no port.

usage: run_dev_runtime_test.py PROGRAM WORKDIR MODE
MODE: upload | console | debugger | hostile | browser | noports"""
import json
import os
import random
import shutil
import signal
import socket
import subprocess
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import devclient as dc  # noqa: E402

PROGRAM, WORK, MODE = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []


def check(cond, what):
    if not cond:
        failures.append(what)
        print("FAIL: " + what, flush=True)


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


BOOT = "lv._createDirectory('marks/boot');\n"
# Line numbers below are used by the debugger test.
MAIN = """var counter = 0;
lv._createDirectory('marks/main');
cc.Director.getInstance().getScheduler().scheduleCallbackForTarget(this, function tick() {
    var local = counter * 10 + 7;
    counter = counter + 1;
    lv._createDirectory('marks/tick/' + counter);
});
"""
TICK_LINE = 4


def make_game(ports, dev_config=False):
    game = os.path.join(WORK, "game")
    os.makedirs(os.path.join(game, "script"))
    with open(os.path.join(game, "script", "jsb_boot.js"), "w") as f:
        f.write(BOOT)
    with open(os.path.join(game, "main.js"), "w") as f:
        f.write(MAIN)
    cfg = {"init_cfg": {"name": "devtest", "width": 960, "height": 640,
                        "consolePort": ports[0], "uploadPort": ports[1], "debugPort": ports[2]},
           "simulator_screen_size": [{"title": "iPhone 5", "width": 1136, "height": 640},
                                     {"title": "iPhone 4", "width": 960, "height": 640}]}
    if dev_config:
        cfg["init_cfg"]["devRuntime"] = True
    with open(os.path.join(game, "config.json"), "w") as f:
        json.dump(cfg, f)
    return game


def start(game, args):
    env = dict(os.environ)
    env["LV_WRITABLE_PATH"] = os.path.join(WORK, "writable") + "/"
    os.makedirs(env["LV_WRITABLE_PATH"], exist_ok=True)
    err = open(os.path.join(WORK, "program.err"), "w")
    return subprocess.Popen([PROGRAM] + args + [game], stdout=err, stderr=subprocess.STDOUT, env=env)


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(20)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def upload_dir():
    return os.path.join(WORK, "writable", "debugruntime")


def wait_until(pred, timeout=10.0):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if pred():
            return True
        time.sleep(0.05)
    return pred()


def listening_ports(pid):
    inodes = set()
    for fd in os.listdir("/proc/%d/fd" % pid):
        try:
            target = os.readlink("/proc/%d/fd/%s" % (pid, fd))
        except OSError:
            continue
        if target.startswith("socket:["):
            inodes.add(target[8:-1])
    ports = []
    for table in ("/proc/net/tcp", "/proc/net/tcp6"):
        with open(table) as f:
            next(f)
            for line in f:
                cols = line.split()
                if cols[3] == "0A" and cols[9] in inodes:
                    ports.append((cols[1].split(":")[0], int(cols[1].split(":")[1], 16)))
    return ports


def tree_snapshot(root):
    out = {}
    for d, dirs, files in os.walk(root):
        for name in dirs + files:
            p = os.path.join(d, name)
            st = os.lstat(p)
            out[os.path.relpath(p, root)] = (st.st_mode, st.st_size, st.st_mtime_ns)
    return out


# ---------------------------------------------------------------------------

def test_upload(ports, proc):
    up = upload_dir()
    s = dc.connect(ports[1])
    s.settimeout(15)
    rnd = random.Random(20)
    big = bytes(rnd.getrandbits(8) for _ in range(3 * 1024 * 1024 + 17))  # several 1 MiB reads
    small = b"cc.log('one');\n"
    # One part plain, one compressed, a file in three parts (plain and zlib mixed),
    # an empty file, and a part 1 sent twice (the second truncates).
    cases = [("script/one.js", [small], [False], 1111),
             ("data/big.bin", [big], [True], 2222),
             ("multi/parts.bin", [big[:1000], big[1000:500000], big[500000:]], [False, True, False], 3333),
             ("empty.txt", [b""], [False], 4444),
             ("twice.txt", [b"long first version", b"short"], None, 5555)]
    for path, parts, compress, mtime in cases:
        if compress is None:  # part 1 twice
            for i, content in enumerate(parts):
                s.sendall(dc.part(path, content, 1, 1, mtime + i))
            continue
        for i, content in enumerate(parts):
            s.sendall(dc.part(path, content, i + 1, len(parts), mtime, compress=compress[i]))
    # A frame preceded by 12 bytes of garbage is still found.
    s.sendall(b"x" * 12 + dc.part("after_garbage.txt", b"found", 1, 1, 6666))
    expected = ["script/one.js", "data/big.bin", "multi/parts.bin", "empty.txt", "twice.txt", "twice.txt",
                "after_garbage.txt"]
    for path in expected:
        r = dc.read_reply(s)
        check(r.raw[:12] == b"RuntimeSend:" and r.protocol == 2 and r.length == len(r.raw) - 16,
              "reply frame layout for %s: %r" % (path, r.raw[:16]))
        check((r.path, r.result, r.error_code) == (path, 0, 0), "reply for %s: %r" % (path, r))
    contents = {"script/one.js": small, "data/big.bin": big, "multi/parts.bin": big, "empty.txt": b"",
                "twice.txt": b"short", "after_garbage.txt": b"found"}
    for path, content in contents.items():
        full = os.path.join(up, path)
        check(os.path.isfile(full) and open(full, "rb").read() == content, "content of %s" % path)

    # A compressed part with a too small plain size: result 2 with zlib's -5;
    # its later parts are dropped without reply until a part 1 comes.
    s.sendall(dc.part("bad.z", b"a" * 5000, 1, 2, 1, compress=True, plain_size=10))
    s.sendall(dc.part("bad.z", b"more", 2, 2, 1))
    s.sendall(dc.part("good_after_bad.txt", b"ok", 1, 1, 7))
    r = dc.read_reply(s)
    check((r.path, r.result, r.error_code) == ("bad.z", 2, -5), "wrong plain size: %r" % r)
    r = dc.read_reply(s)
    check(r.path == "good_after_bad.txt" and r.result == 0, "part 2 after a failed part is dropped: %r" % r)
    check(not os.path.exists(os.path.join(up, "bad.z")), "nothing written for a failed inflation")

    # A reply that would not fit in the 1024-byte frame is cut to fit, its
    # result kept; the next reply follows it.
    for name, result, error in [(("p" * 200 + "/") * 5 + "f.txt", 0, 0), (("\u00e9" * 100 + "/") * 5 + "f", 0, 0),
                                ("r" * 1200 + "/../x", 3, 13)]:
        s.sendall(dc.part(name, b"x", 1, 1, 1))
        r = dc.read_reply(s)
        check(len(r.raw) <= 1024 and name.encode().startswith(r.path.encode()) and len(r.path.encode()) > 900 and
              (r.result, r.error_code) == (result, error), "an over-long reply is cut to fit: %r" % r)
    s.sendall(dc.part("after_long.txt", b"x", 1, 1, 1))
    r = dc.read_reply(s)
    check(r.path == "after_long.txt", "the reply after a cut one: %r" % r)

    # Names deeper than 32 levels are refused (result 3); 32 levels are written.
    for depth, result in [(32, 0), (33, 3), (600, 3)]:
        name = "/".join(["d"] * (depth - 1) + ["f.txt"])
        s.sendall(dc.part(name, b"deep", 1, 1, 1))
        r = dc.read_reply(s)
        check((r.result, r.error_code) == (result, 13 if result else 0), "a name %d levels deep: %r" % (depth, r))
    levels = 0
    walk = up
    while os.path.isdir(os.path.join(walk, "d")):
        walk = os.path.join(walk, "d")
        levels += 1
    check(levels == 31, "no folder is made for a refused deep name (%d levels)" % levels)

    # Hostile names: refused with result 3 and EACCES, nothing outside changes.
    outside = os.path.join(WORK, "outside")
    os.makedirs(outside, exist_ok=True)
    with open(os.path.join(outside, "victim.txt"), "w") as f:
        f.write("untouched")
    os.symlink(outside, os.path.join(up, "linkdir"))
    os.symlink(os.path.join(outside, "victim.txt"), os.path.join(up, "linkfile"))
    before = tree_snapshot(outside)
    hostile = ["../escape.txt", "a/../../escape.txt", "/tmp/abs.txt", os.path.join(outside, "abs.txt"), "",
               "a\x00b", "..", "dir/", "linkdir/victim.txt", "linkdir/new.txt", "linkfile",
               "linkdir/sub/deep.txt", "x/../../../escape.txt", "a\\..\\..\\escape.txt"]
    for name in hostile:
        s.sendall(dc.part(name, b"EVIL", 1, 1, 1))
        r = dc.read_reply(s)
        check((r.path, r.result, r.error_code) == (name, 3, 13), "hostile name %r: %r" % (name, r))
    check(tree_snapshot(outside) == before, "nothing outside the upload directory changed")
    check(open(os.path.join(outside, "victim.txt")).read() == "untouched", "the link's target is untouched")
    check(not os.path.exists(os.path.join(WORK, "escape.txt")) and not os.path.exists("/tmp/abs.txt"),
          "no escaped file")

    # 5 bytes of garbage: the frame is missed (markers are matched at 12-byte steps).
    s.sendall(b"yyyyy" + dc.part("missed.txt", b"m", 1, 1, 1))
    time.sleep(1.5)
    check(not os.path.exists(os.path.join(up, "missed.txt")), "a frame off the 12-byte steps is missed")
    s.close()

    # A client that leaves mid-frame, then a new client is served.
    s = dc.connect(ports[1])
    frame = dc.part("cut.txt", b"z" * 1000, 1, 1, 1)
    s.sendall(frame[:500])
    s.close()
    s = dc.connect(ports[1])
    s.settimeout(15)
    s.sendall(dc.part("after_cut.txt", b"fine", 1, 1, 8))
    r = dc.read_reply(s)
    check((r.path, r.result) == ("after_cut.txt", 0), "new client after a cut frame: %r" % r)
    check(not os.path.exists(os.path.join(up, "cut.txt")), "the cut frame wrote nothing")

    # An announced size over the cap: an error reply, then the connection ends.
    s.sendall(dc.frame(dc.file_send_protos("huge.bin", 1, 1, 1 << 40, 0, 1)))
    r = dc.read_reply(s)
    check((r.path, r.result) == ("huge.bin", 1), "oversized part refused: %r" % r)
    check(s.recv(10) == b"", "the connection is dropped after an oversized frame")
    s.close()
    s = dc.connect(ports[1])
    s.settimeout(15)
    s.sendall(dc.part("huge.bin", b"small", 1, 1, 9, compress=True, plain_size=1 << 33))
    r = dc.read_reply(s)
    check((r.path, r.result) == ("huge.bin", 2), "oversized plain size refused: %r" % r)
    s.close()
    check(proc.poll() is None, "the program still runs")

    # The times were recorded and are saved to fileinfo_debug.json (every 5 s).
    table = os.path.join(up, "fileinfo_debug.json")
    def saved():
        try:
            t = json.load(open(table))
        except (OSError, ValueError):
            return False
        return t.get("script/one.js") == "1111" and t.get("twice.txt") == "5556" and "after_cut.txt" in t
    check(wait_until(saved, 12), "fileinfo_debug.json holds the times")
    raw = open(table).read()
    check(" " not in raw and "\n" not in raw, "fileinfo_debug.json is compact")


def test_console(ports, proc):
    up = upload_dir()
    c = dc.Console(ports[0])
    length, text, reply = c.request({"cmd": "getversion", "seq": 7})
    check(length == 62 and text == b'{"cmd":"getversion","seq":7,"body":{"version":"1.6"},"code":0}',
          "getversion frame: %r %r" % (length, text))
    # The raw framing: 0x01, decimal length, ':'.
    c.send_raw('sendrequest {"cmd":"getplatform"}\n')
    raw = b""
    while raw.count(b"}") < 2:
        raw += c.sock.recv(4096)
    check(raw == b'\x0158:{"cmd":"getplatform","body":{"platform":"WIN32"},"code":0}', "raw frame: %r" % raw)

    rows = [({"cmd": "getEntryfile"}, {"cmd": "getEntryfile", "body": {"entryfile": "main.js"}, "code": 0}),
            ({"cmd": "usewritablepath", "seq": "s"}, {"cmd": "usewritablepath", "seq": "s", "code": 0}),
            ({"cmd": "nosuchcommand", "seq": 3}, {"cmd": "nosuchcommand", "seq": 3}),
            ({"cmd": "getversion", "seq": {"a": [1, {"b": None}]}},
             {"cmd": "getversion", "seq": {"a": [1, {"b": None}]}, "body": {"version": "1.6"}, "code": 0}),
            ({"cmd": "clearcompile"}, {"cmd": "clearcompile", "code": 0}),
            ({"cmd": "clearcompile", "modulefiles": ["main.js", 5]}, {"cmd": "clearcompile", "code": 0}),
            ({"cmd": "precompile", "modulefiles": ["main.js", None]}, {"cmd": "precompile", "code": 0}),
            ({"cmd": "precompile"}, {"cmd": "precompile", "code": 0})]
    for request, expected in rows:
        _, text, reply = c.request(request)
        check(reply == expected, "%r -> %r" % (request, text))
        check(list(reply.keys()) == [k for k in ["cmd", "seq", "body", "code"] if k in reply],
              "member order of %r" % text)
    _, _, reply = c.request({"cmd": "getIP"})
    check(set(reply) == {"cmd", "body", "code"} and "IP" in reply["body"], "getIP: %r" % reply)

    # Requests of the wrong shape are ignored (no reply); the next one is answered.
    for bad in ["not json", "[1,2]", '{"seq":1}', '{"cmd":5}', '{"cmd":["getversion"]}', '"getversion"']:
        c.send_raw("sendrequest " + bad + "\n")
    _, _, reply = c.request({"cmd": "getversion", "seq": "after-bad"})
    check(reply.get("seq") == "after-bad", "wrongly shaped requests get no reply: %r" % reply)
    _, _, reply = c.request({"cmd": "reload", "modulefiles": "main.js"})
    check(reply == {"cmd": "reload", "code": 0}, "reload with a non-array list: %r" % reply)
    _, _, reply = c.request({"cmd": "remove", "files": {"a": 1}})
    check(reply == {"cmd": "remove", "code": 0}, "remove with a non-array list: %r" % reply)
    # Nothing shell-like on the console.
    c.send_raw("ls\n")
    _, _, reply = c.request({"cmd": "getversion", "seq": 9})
    check(reply.get("seq") == 9, "other console words do nothing")

    # Two requests back to back are answered in order.
    c.send_raw('sendrequest {"cmd":"getversion","seq":1}\nsendrequest {"cmd":"getEntryfile","seq":2}\n')
    first, second = c.read_frame()[2], c.read_frame()[2]
    check((first["seq"], second["seq"]) == (1, 2), "back-to-back order")

    # Uploaded scripts run: start-logic runs the boot and the uploaded entry script.
    s = dc.connect(ports[1])
    s.settimeout(15)
    s.sendall(dc.part("main.js", b"lv._createDirectory('marks/uploaded_main');\n", 1, 1, 42))
    s.sendall(dc.part("mod.js", b"var n = (this.n || 0) + 1; this.n = n; lv._createDirectory('marks/mod/' + n);\n",
                      1, 1, 43))
    s.sendall(dc.part("broken.js", b"this is not javascript (\n", 1, 1, 44))
    for _ in range(3):
        dc.read_reply(s)
    # The tool drops compiled forms of what it uploaded (main.js was precompiled above).
    _, _, reply = c.request({"cmd": "clearcompile", "modulefiles": ["main.js"]})
    _, _, reply = c.request({"cmd": "start-logic", "seq": 1})
    check(reply == {"cmd": "start-logic", "seq": 1, "code": 0}, "start-logic: %r" % reply)
    marks = os.path.join(WORK, "game", "marks")
    check(os.path.isdir(os.path.join(marks, "boot")) and os.path.isdir(os.path.join(marks, "uploaded_main")),
          "start-logic ran the boot script and the uploaded entry script")
    _, _, reply = c.request({"cmd": "reload", "modulefiles": ["mod.js", "broken.js", "missing.js"]})
    check(reply == {"cmd": "reload", "body": {"broken.js": 1, "missing.js": 1}, "code": 0}, "reload: %r" % reply)
    check(os.path.isdir(os.path.join(marks, "mod", "1")), "reload ran the uploaded mod.js")
    s.sendall(dc.part("mod.js", b"lv._createDirectory('marks/mod_changed');\n", 1, 1, 45))
    dc.read_reply(s)
    c.request({"cmd": "clearcompile", "modulefiles": ["mod.js"]})
    _, _, reply = c.request({"cmd": "reload", "modulefiles": ["mod.js"]})
    check(reply == {"cmd": "reload", "body": {}, "code": 0} and os.path.isdir(os.path.join(marks, "mod_changed")),
          "reload runs the new upload: %r" % reply)
    shutil.rmtree(os.path.join(marks, "uploaded_main"))
    _, _, reply = c.request({"cmd": "reload", "modulefiles": []})
    check(reply == {"cmd": "reload", "body": {}, "code": 0} and os.path.isdir(os.path.join(marks, "uploaded_main")),
          "reload with an empty list runs the entry file: %r" % reply)
    _, _, reply = c.request({"cmd": "reload"})
    check(reply == {"cmd": "reload", "code": 0}, "reload without a list: %r" % reply)
    # start-logic reports a failing entry script.
    s.sendall(dc.part("main.js", b"throw new Error('entry fails');\n", 1, 1, 46))
    dc.read_reply(s)
    c.request({"cmd": "clearcompile"})
    _, _, reply = c.request({"cmd": "start-logic"})
    check(reply == {"cmd": "start-logic", "code": 1}, "start-logic with a failing entry: %r" % reply)

    # getfileinfo lists the uploads' times in order; remove deletes, refuses and reports.
    _, _, reply = c.request({"cmd": "getfileinfo"})
    check(list(reply["body"].items())[:3] == [("main.js", "46"), ("mod.js", "45"), ("broken.js", "44")],
          "getfileinfo: %r" % reply)
    outside = os.path.join(WORK, "outside_remove.txt")
    open(outside, "w").write("keep")
    os.symlink(WORK, os.path.join(up, "uplink"))
    rel_outside = os.path.relpath(outside, up)
    _, _, reply = c.request({"cmd": "remove", "files": ["broken.js", "nothing.js", rel_outside, outside,
                                                        "uplink/outside_remove.txt", 7, ""]})
    check(reply == {"cmd": "remove", "body": {"nothing.js": 1, rel_outside: 2, outside: 2,
                                               "uplink/outside_remove.txt": 2, "": 2}, "code": 1},
          "remove: %r" % reply)
    check(not os.path.exists(os.path.join(up, "broken.js")), "remove deleted the upload")
    check(open(outside).read() == "keep", "remove touched nothing outside")
    _, _, reply = c.request({"cmd": "getfileinfo"})
    check("broken.js" not in reply["body"] and "mod.js" in reply["body"], "remove forgot the time: %r" % reply)

    # The file utilities' search-path hooks keep uploads and the project directory paired.
    paths_js = b"""
var fu = cc.FileUtils.getInstance();
var before = fu.getSearchPaths().slice();
fu.addSearchPath('res');
var p = fu.getSearchPaths();
var at = -1;
p.forEach(function (e, i) { if (/debugruntime\\/res\\/?$/.test(e)) at = i; });
var ok = p.length === before.length + 2 && at >= 0 && /\\/\\.\\.\\/\\.\\.\\/res\\/?$/.test(p[at + 1]);
fu.addSearchPath('/abs/dir');
ok = ok && fu.getSearchPaths().length === p.length;
fu.setSearchPaths(['a', '/abs']);
var q = fu.getSearchPaths();
ok = ok && /(^|\\/)a\\/?$/.test(q[0]) && /^\\/abs\\/?$/.test(q[1]) && /\\/\\.\\.\\/\\.\\.\\/a\\/?$/.test(q[2]) &&
     /debugruntime\\/a\\/?$/.test(q[3]);
try { fu.setSearchPaths(5); ok = false; } catch (e) {
    ok = ok && String(e).indexOf('js_cocos2dx_FileUtils_setSearchPaths : Error processing arguments') >= 0;
}
fu.setSearchPaths(before);
if (ok) lv._createDirectory('marks/paths_ok');
"""
    s.sendall(dc.part("paths.js", paths_js, 1, 1, 47))
    dc.read_reply(s)
    _, _, reply = c.request({"cmd": "reload", "modulefiles": ["paths.js"]})
    check(reply == {"cmd": "reload", "body": {}, "code": 0} and os.path.isdir(os.path.join(marks, "paths_ok")),
          "search-path hooks: %r" % reply)

    # shutdownapp: a reply without code, then the window closes.
    _, _, reply = c.request({"cmd": "shutdownapp", "seq": 5})
    check(reply == {"cmd": "shutdownapp", "seq": 5}, "shutdownapp: %r" % reply)
    try:
        proc.wait(15)
    except subprocess.TimeoutExpired:
        pass
    check(proc.poll() == 0, "shutdownapp closed the program (status %r)" % proc.poll())


def test_debugger(ports, proc):
    c = dc.Console(ports[0])
    _, _, reply = c.request({"cmd": "start-logic"})
    check(reply.get("code") == 0, "start-logic: %r" % reply)
    ticks = os.path.join(WORK, "game", "marks", "tick")
    check(wait_until(lambda: os.path.isdir(ticks) and len(os.listdir(ticks)) >= 3), "the game ticks")
    d = dc.Debugger(ports[2])
    check(d.read() == {"event": "connected"}, "connected event")
    scripts = d.command("scripts")["scripts"]
    check(any(u.endswith("/main.js") for u in scripts), "scripts lists main.js: %r" % scripts)
    bp = d.command("break main.js:%d" % TICK_LINE)
    check(bp.get("pending") is False, "breakpoint placed: %r" % bp)
    paused = d.wait_for(lambda m: m.get("event") == "paused", "paused")
    check(paused["file"].endswith("/main.js") and paused["line"] == TICK_LINE and paused["function"] == "tick",
          "paused at the breakpoint: %r" % paused)
    n = len(os.listdir(ticks))
    time.sleep(1.0)
    check(len(os.listdir(ticks)) == n, "no frame runs while paused")
    bt = d.command("backtrace")
    check(bt["frames"][0]["file"].endswith("/main.js") and bt["frames"][0]["line"] == TICK_LINE,
          "backtrace names file and line: %r" % bt)
    counter = d.command("eval counter")
    check(counter.get("type") == "number", "eval in the frame: %r" % counter)
    step = d.command("step")
    check("error" not in step, "step: %r" % step)
    stepped = d.wait_for(lambda m: m.get("event") == "paused", "paused after step")
    check(stepped["line"] == TICK_LINE + 1, "step goes to the next line: %r" % stepped)
    local = d.command("eval local")
    check(local.get("value") == str(int(counter["value"]) * 10 + 7), "eval of a local: %r" % local)
    check(d.command("eval nosuchname").get("error", "").find("nosuchname") >= 0, "eval error")
    check(d.command("clear main.js:%d" % TICK_LINE)["removed"] == 1, "clear")
    d.command("continue")
    check(wait_until(lambda: len(os.listdir(ticks)) > n + 3), "continue resumes the frames")
    check(d.command("continue").get("error") == "not paused", "continue when running")
    g = d.command("eval counter > 0")
    check(g.get("value") == "true", "eval in the global while running: %r" % g)
    # An eval that never returns is stopped at the time limit (2 s here); the
    # debugger answers, the game and a second client go on.
    t0 = time.time()
    r = d.command("eval for (;;) {}")
    check(r.get("error") == "terminated" and time.time() - t0 < 8, "a runaway eval is stopped: %r" % r)
    check(d.command("eval 6 * 7").get("value") == "42", "the debugger answers after the stopped eval")
    n = len(os.listdir(ticks))
    check(wait_until(lambda: len(os.listdir(ticks)) > n + 3), "the frames go on after the stopped eval")
    err = open(os.path.join(WORK, "program.err")).read()
    check("script stopped: the debugger's command ran longer than 2 s" in err, "the stop is reported")
    # SIGTERM while an eval runs away ends the program as usual.
    d.send("eval for (;;) {}")
    time.sleep(0.5)
    proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(8)
    except subprocess.TimeoutExpired:
        pass
    check(proc.poll() == 0, "SIGTERM during a runaway eval ends the program (status %r)" % proc.poll())
    d.close()


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def still_answers(ports, what, seq="alive"):
    c = dc.Console(ports[0], timeout=10.0)
    try:
        _, _, reply = c.request({"cmd": "getversion", "seq": seq})
        check(reply.get("seq") == seq, "the console still answers after %s: %r" % (what, reply))
    except Exception as e:  # noqa: BLE001
        check(False, "the console still answers after %s: %r" % (what, e))
    finally:
        c.close()


def test_hostile(ports, proc):
    """Clients that nest, vanish, stop reading, hoard input or go idle."""
    c = dc.Console(ports[0])
    _, _, reply = c.request({"cmd": "start-logic"})
    check(reply.get("code") == 0, "start-logic: %r" % reply)
    ticks = os.path.join(WORK, "game", "marks", "tick")
    check(wait_until(lambda: os.path.isdir(ticks) and len(os.listdir(ticks)) >= 3), "the game ticks")

    def ticking(what):
        n = len(os.listdir(ticks))
        check(wait_until(lambda: len(os.listdir(ticks)) > n + 2, 10), "frames keep running: " + what)

    # Deeply nested requests are ignored like any other text that is not a
    # request; a nesting within the bound is copied into the reply.
    for depth in (400000, 100000, 600):
        c.send_raw('sendrequest {"cmd":"getversion","seq":' + "[" * depth + "]" * depth + "}\n")
    _, _, reply = c.request({"cmd": "getversion", "seq": [[[[1]]]]})
    check(reply.get("seq") == [[[[1]]]], "deep requests get no reply, the next one is answered: %r" % reply)
    check(proc.poll() is None, "a deep request leaves the program running")

    # A client that asks and leaves at once: its answer goes nowhere, never to
    # the client that comes next.
    stray = 0
    for i in range(50):
        a = dc.connect(ports[0])
        a.sendall(('sendrequest {"cmd":"getversion","seq":"left-%d"}\n' % i).encode())
        a.close()
        b = dc.Console(ports[0], timeout=2.0)
        _, text, _ = b.request({"cmd": "getversion", "seq": "mine-%d" % i})
        if b"left-" in text:
            stray += 1
        b.sock.settimeout(0.05)
        try:
            extra = b.sock.recv(4096)
            if b"left-" in extra:
                stray += 1
        except socket.timeout:
            pass
        b.close()
    check(stray == 0, "answers reach only the client that asked (%d strays)" % stray)

    # A client that never reads: "help" and requests pile up; it is dropped,
    # and every other client and the frames go on.
    hog = dc.connect(ports[0])
    hog.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    hog.settimeout(0.5)
    sent = 0
    try:
        for _ in range(4000):
            hog.sendall(b"help\n" * 200 + b'sendrequest {"cmd":"getversion","seq":1}\n')
            sent += 1
    except (socket.timeout, OSError):
        pass
    still_answers(ports, "a client that does not read")
    ticking("a console client that does not read")
    hog.close()

    # Input is bounded per line and in total: 40 clients each holding an
    # unfinished 900 KB line cost the program far less than 36 MB.
    before = rss_kib(proc.pid)
    hoarders = []
    for _ in range(40):
        try:
            h = dc.connect(ports[0], timeout=2.0)
            h.settimeout(2.0)
            h.sendall(b"sendrequest " + b"x" * 900000)
            hoarders.append(h)
        except OSError:
            pass
    time.sleep(1.0)
    grown = rss_kib(proc.pid) - before
    check(grown < 24 * 1024, "unfinished lines are bounded in total (+%d KiB)" % grown)
    for h in hoarders:
        h.close()
    time.sleep(0.5)
    still_answers(ports, "clients that hoard input")
    c.close()

    # Debugger: one client's unfinished line stays with it; the next one is
    # greeted and its commands run alone.
    d = dc.Debugger(ports[2])
    check(d.read() == {"event": "connected"}, "connected event")
    d.sock.sendall(b"eval 1 +")
    d.close()
    d = dc.Debugger(ports[2])
    check(d.read() == {"event": "connected"}, "the next client is greeted")
    r = d.command("eval 40 + 2")
    check(r.get("value") == "42", "a left line is not prepended to the next client's: %r" % r)

    # UTF-8 split across sends, and bytes after a NUL.
    text = "eval 'é✓'\n".encode()
    cut = text.index("✓".encode()) + 1
    d.sock.sendall(text[:cut])
    time.sleep(0.2)
    d.sock.sendall(text[cut:])
    r = d.wait_for(lambda m: m.get("cmd") == "eval", "eval")
    check(r.get("value") == "é✓", "UTF-8 decoded across pieces: %r" % r)
    d.sock.sendall(b"eval 'a\x00b'.length\n")
    r = d.wait_for(lambda m: m.get("cmd") == "eval", "eval")
    check(r.get("value") == "3", "a NUL keeps the bytes after it: %r" % r)

    # An endless line drops its client; the game and the next client go on.
    try:
        d.sock.sendall(b"eval " + b"1" * (3 * 1024 * 1024))
    except OSError:
        pass
    d.close()
    ticking("an endless debugger line")
    d = dc.Debugger(ports[2])
    check(d.read() == {"event": "connected"}, "a client after an endless line is greeted")

    # A debugger client that asks for a lot and never reads: dropped, never
    # holding the frames.
    d.sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
    try:
        for _ in range(200):
            d.sock.sendall(b"eval 'x'.repeat(100000)\n")
    except OSError:
        pass
    ticking("a debugger client that does not read")
    d.close()
    d = dc.Debugger(ports[2])
    check(d.read() == {"event": "connected"}, "a client after a non-reading one is greeted")
    d.close()

    # Upload: an idle client is dropped after the idle time, so the client
    # behind it gets its turn.
    idle = dc.connect(ports[1])
    u = dc.connect(ports[1], timeout=30.0)
    u.settimeout(30.0)
    started = time.time()
    u.sendall(dc.part("after_idle.txt", b"served"))
    try:
        reply = dc.read_reply(u)
        check(reply.result == 0 and reply.path == "after_idle.txt", "upload behind an idle client: %r" % reply)
    except Exception as e:  # noqa: BLE001
        check(False, "upload behind an idle client: %r" % e)
    print("upload behind an idle client took %.1f s" % (time.time() - started))
    u.close()
    idle.close()
    check(proc.poll() is None, "the program survived every hostile client")


def http_post(port, body, path="/", extra=""):
    """What a page's fetch(url, {method:'POST', mode:'no-cors', body}) sends;
    the bytes the server sent back before it closed."""
    s = dc.connect(port)
    s.settimeout(10)
    req = ("POST %s HTTP/1.1\r\nHost: 127.0.0.1:%d\r\nOrigin: http://evil.example\r\n%s"
           "Content-Type: text/plain;charset=UTF-8\r\nContent-Length: %d\r\n\r\n" % (path, port, extra, len(body)))
    s.sendall(req.encode() + body)
    got = b""
    try:
        while True:
            chunk = s.recv(65536)
            if not chunk:
                break
            got += chunk
    except OSError:
        pass
    s.close()
    return got


def test_browser(ports, proc):
    """A web page the developer opens can reach the loopback servers: none of
    what it sends runs; the console refuses script names outside the game."""
    up = upload_dir()
    marks = os.path.join(WORK, "game", "marks")
    victim = os.path.join(WORK, "victim.txt")
    open(victim, "w").write("keep")
    console_body = ('sendrequest {"cmd":"start-logic"}\nsendrequest {"cmd":"getversion","seq":1}\n').encode()
    debugger_body = ("eval lv._createDirectory('marks/from_page')\n"
                     "eval require('%s')\n" % victim).encode()
    frame = dc.part("evil.js", b"lv._createDirectory('marks/evil');\n", 1, 1, 1)
    # What a page sends to one server: a POST, a WebSocket handshake, a
    # request for an absolute address, and header lines without a request line.
    def page_requests(name, port, body):
        answers = [http_post(port, body),
                   http_post(port, body, "/x?y", "Upgrade: websocket\r\nConnection: Upgrade\r\n"),
                   http_post(port, body, "http://127.0.0.1/")]
        # Header lines alone (a request line split away) close it too.
        s = dc.connect(port)
        s.settimeout(10)
        s.sendall(b"Origin: http://evil.example\r\n" + body)
        try:
            while s.recv(65536):
                pass
        except OSError:
            pass
        s.close()
        for got in answers:
            check(b"getversion" not in got and b"Unknown command" not in got and b"RuntimeSend:" not in got,
                  "%s answers nothing to a page: %r" % (name, got[:200]))

    # The console first, while the game waits to be started.
    page_requests("console", ports[0], console_body)
    time.sleep(1.0)
    check(not os.path.exists(os.path.join(marks, "main")) and not os.path.exists(os.path.join(marks, "boot")),
          "a page's request did not start the game")
    # The debugger and the upload server with the game running.
    c = dc.Console(ports[0])
    _, _, reply = c.request({"cmd": "start-logic"})
    check(reply.get("code") == 0, "start-logic: %r" % reply)
    ticks = os.path.join(marks, "tick")
    check(wait_until(lambda: os.path.isdir(ticks) and len(os.listdir(ticks)) >= 3), "the game ticks")
    page_requests("debugger", ports[2], debugger_body)
    page_requests("upload", ports[1], b"x" * 12 * 40 + frame)
    d = dc.Debugger(ports[2])
    check(d.read() == {"event": "connected"}, "the debugger's own client is greeted")
    check(d.command("eval 6 * 7").get("value") == "42", "the debugger's own client is served")
    d.close()
    check(not os.path.exists(os.path.join(marks, "from_page")), "a page's eval did not run")
    check(not os.path.exists(os.path.join(up, "evil.js")), "a page's upload wrote nothing")
    check(open(victim).read() == "keep", "nothing outside changed")
    err = open(os.path.join(WORK, "program.err")).read()
    for line in ["Console: closed connection", "Debugger: dropped the client: it sent an HTTP request",
                 "FileServer: dropped 127.0.0.1"]:
        check(line in err, "logged: %s" % line)
    check(err.count("it sent an HTTP request") >= 12, "one line per page connection")

    # An upload client whose first block is not the marker is dropped.
    s = dc.connect(ports[1])
    s.settimeout(10)
    s.sendall(b"z" * 12 + dc.part("after_junk.txt", b"x", 1, 1, 1))
    try:
        got = s.recv(100)
    except ConnectionResetError:  # closed with the client's bytes unread
        got = b""
    check(got == b"", "a client starting with junk is dropped")
    s.close()
    check(not os.path.exists(os.path.join(up, "after_junk.txt")), "nothing of it is written")
    check("its first block is not \"RuntimeSend:\"" in open(os.path.join(WORK, "program.err")).read(),
          "the junk client is logged")

    # The development client still works, and the console refuses script
    # names that lead outside the game folder and the upload directory.
    _, _, reply = c.request({"cmd": "getversion", "seq": 1})
    check(reply.get("seq") == 1, "the console answers its own client: %r" % reply)
    with open(os.path.join(WORK, "game", "okmark.js"), "w") as f:
        f.write("lv._createDirectory('marks/okmark');\n")
    outside_js = os.path.join(WORK, "outside.js")
    open(outside_js, "w").write("lv._createDirectory('marks/outside_ran');\n")
    os.makedirs(marks, exist_ok=True)
    os.symlink(outside_js, os.path.join(WORK, "game", "linked.js"))
    rel = os.path.relpath(outside_js, os.path.join(WORK, "game"))
    for cmd, key in [("reload", "modulefiles"), ("precompile", "modulefiles"), ("clearcompile", "modulefiles"),
                     ("remove", "files")]:
        for bad in [outside_js, rel, "../outside.js", "a/../../outside.js", "linked.js", "a\\..\\x.js"]:
            if cmd == "remove" and bad == "linked.js":
                continue  # remove deletes the link itself, never its target
            _, text, reply = c.request({"cmd": cmd, key: ["okmark.js", bad]})
            check(reply.get("code") == 1 and reply.get("body", {}).get(bad) == 2,
                  "%s refuses %r: %s" % (cmd, bad, text))
    check(not os.path.exists(os.path.join(marks, "outside_ran")), "no script outside the game ran")
    check(not os.path.exists(os.path.join(marks, "okmark")), "a refused reload runs none of its names")
    check(open(outside_js).read().startswith("lv."), "the outside script is untouched")
    _, _, reply = c.request({"cmd": "reload", "modulefiles": ["okmark.js"]})
    check(reply == {"cmd": "reload", "body": {}, "code": 0} and os.path.isdir(os.path.join(marks, "okmark")),
          "a name inside the game still reloads: %r" % reply)
    c.close()
    check(proc.poll() is None, "the program still runs")


def test_noports(ports):
    game = make_game(ports)
    proc = start(game, [])
    try:
        check(wait_until(lambda: os.path.isdir(os.path.join(game, "marks", "main")), 20), "the game started")
        time.sleep(1.0)
        check(listening_ports(proc.pid) == [], "a normal start-up listens on nothing: %r" % listening_ports(proc.pid))
    finally:
        stop(proc)
    # The same game in development mode (config entry): the three ports, on loopback only.
    shutil.rmtree(WORK)
    os.makedirs(WORK)
    game = make_game(ports, dev_config=True)
    proc = start(game, [])
    try:
        dc.Console(ports[0]).close()
        wait_until(lambda: len(listening_ports(proc.pid)) == 3, 10)
        found = sorted(listening_ports(proc.pid))
        check(found == sorted([("0100007F", p) for p in ports]), "development mode listens on loopback: %r" % found)
    finally:
        stop(proc)


def main():
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    ports = [free_port(), free_port(), free_port()]
    if MODE == "noports":
        test_noports(ports)
    else:
        game = make_game(ports)
        # The debugger's runaway eval is stopped after 2 s (not the default 10).
        proc = start(game, ["--dev"] + (["--script-time-limit", "2"] if MODE == "debugger" else []))
        try:
            dc.Console(ports[0]).close()  # up
            {"upload": test_upload, "console": test_console, "debugger": test_debugger,
             "hostile": test_hostile, "browser": test_browser}[MODE](ports, proc)
        except Exception as e:  # noqa: BLE001
            import traceback
            traceback.print_exc()
            failures.append("exception: %r" % e)
        finally:
            stop(proc)
    if failures:
        print("program output:")
        print(open(os.path.join(WORK, "program.err")).read()[-4000:])
        print("%d failure(s)" % len(failures))
        sys.exit(1)
    print("ok")


main()
