"""HTTP peer for the network tests (Python's standard library only).

Routes (every method):
  /text            200 "hello world" (text/plain) with X-Test: yes
  /json, /data.json  200 {"name": "lumiverk", "list": [1, 2, 3]}
  /notjson.json    200 "this is { not json" (application/json)
  /binary          200, the bytes 61 62 00 63 64 ff (application/octet-stream)
  /utf8            200 "héllo ✓" in UTF-8
  /status/<n>      status n with a reason phrase and body "status <n>"
  /noreason        "HTTP/1.1 200" status line without a reason phrase
  /echo, /echo/... 200 JSON {method, path, body, headers: [[name, value], ...]}
                   (path: the request's target as it came)
  /slow?ms=<n>     waits n ms, then 200 "slow"
  /redirect?to=<url>[&status=<n>]  302 (or n) to the url: the Location
                   holds the bytes <url> is percent-encoding (spaces, UTF-8,
                   whatever they are), with the body "moved" (a 304
                   with none); any path
                   ending in /redirect too. &body=gzipjunk sends a body that
                   claims gzip and is none, &body=<n> n bytes "m"
  /gzip, /deflate, /rawdeflate[?n=<n>]  200, a long text (see COMPRESSIBLE;
                   its line repeated n times) compressed
                   with gzip, zlib-wrapped deflate or raw deflate and sent with
                   that Content-Encoding whatever the request asked for; the
                   header X-Accept-Encoding echoes what the request asked for
  /folded          200 "folded" with header lines folded onto continuation
                   lines (one continuation holds "HTTP/9.9 999 Folded: x")
  /store/<path>    a file store for the tests: PUT keeps the body under the
                   path (201), GET and HEAD answer it (404 when absent),
                   DELETE drops it; tests use a prefix of their own.
                   PUT ?serve_ms=<n>: every GET and HEAD of the file waits
                   n ms before answering
  /seen/<prefix>   200 JSON, the GETs and HEADs of /store/<prefix>... so far,
                   in arrival order, as "METHOD /store/<path>"
  /md5/<path>      200, the MD5 (hex) of the stored file <path>
  /png?w=<n>&h=<n> 200, an opaque red PNG of that size (default 4 x 2); what
                   a server can make of an image's size request (HEAD) and
                   download (GET):
                     head=<n>, get=<n>  answers the HEAD, the GET with status n
                     chunked=1    sends it without a length (chunked), HEAD too
                     get_w=<n>    the GET sends a PNG n pixels wide (the image
                                  changed after the size request)
                     head_ms=<n>, get_ms=<n>  waits n ms before answering
                     trickle_ms=<n>  the GET sends the length and half the
                                  body, waits n ms, then sends the rest
                     cut=1        ... or closes in place of the rest
                     tag=<t>      records the request for /seen/png/<t>, as
                                  "HEAD /png" or "GET /png"
  (/store, /png: ?ms=<n> waits n ms before answering)
  /guide/<path>    GET and HEAD: the file tests/js/docs/fixtures/remote/<path>
                   (the guide's update server), with http://localhost:8000 in
                   it read as this server's own address; 404 when absent
  /continue        answers "Expect: 100-continue" with an interim
                   "HTTP/1.1 100 Continue" before its final 201 response
Hostile routes (what a server the game does not control can send):
  /endless         200, chunked, a body that never ends (stops when the
                   client goes, or after 4 GiB / 120 s)
  /sized?n=<n>[&chunked=1]  200, n bytes "x" (with Content-Length, or chunked)
  /gzipbomb?mb=<n> 200, n MiB of zeros gzip-compressed (Content-Encoding gzip)
  /truncgzip       200, a gzip body of 100 000 bytes cut short; Content-Length
                   matches what is sent, so only the stream shows the cut
  /baddeflate      200, Content-Encoding deflate over bytes that are not one
  /dupstatus       status line "HTTP/1.1 200 OK HTTP/1.0 404 Fake"
  /latin1          reason phrase "Tr\xe8s bien" and header X-Name: caf\xe9
  /repeated        Set-Cookie twice, X-Dup three times (one in lower case)
  /trailers        chunked body "trailed" with trailers X-Trailer and
                   Content-Type after it
  /deepjson?n=<n>  200 application/json, arrays nested n levels
  /cutheader[?at=status|blank]  closes the connection inside the header:
                   after "Content-Le" (default), inside the status line, or
                   after every field but before the blank line
  /cutbody         Content-Length 100, then 10 bytes and the close
  /claim?n=<n>&send=<k>&after_ms=<a>&hold_ms=<h>  a size it does not keep:
                   HEAD answers Content-Length n; GET sends the header with
                   Content-Length n, waits a ms, sends k bytes "c", holds the
                   connection h ms and closes it
  /manyheaders?n=<n>  200 with n distinct fields X-Field-<i> (and Server, Date,
                   Content-Type, Content-Length); with &folded=1, one field
                   X-Field-0 continued on n folded lines
Prints "PORT <n>" once listening on 127.0.0.1 when run as a program.
start_tls() serves the same routes over TLS with tls/names.crt (the names
"localhost" and "xn--bcher-kva.test").
"""
import gzip
import hashlib
import os
import ssl
import struct
import json
import os
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse


# The body of the compressed routes: repetitive enough to shrink a lot, with
# non-ASCII text and a NUL-free ending the tests can check.
COMPRESSIBLE = ("lumiverk \u2713 " * 4000 + "end").encode("utf-8")


PNGS = {}


def make_png(w, h):
    """An opaque red RGBA PNG of w x h pixels (large ones take a moment: kept)."""
    if (w, h) not in PNGS:
        PNGS[(w, h)] = encode_png(w, h)
    return PNGS[(w, h)]


def encode_png(w, h):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xffffffff)
    rows = b"".join(b"\x00" + b"\xff\x00\x00\xff" * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


# /gzipbomb bodies by size in MiB (compressing takes a moment).
BOMBS = {}


def gzip_bomb(mb):
    if mb not in BOMBS:
        co = zlib.compressobj(9, zlib.DEFLATED, 31)
        zeros = bytes(1 << 20)
        BOMBS[mb] = b"".join([co.compress(zeros) for _ in range(mb)] + [co.flush()])
    return BOMBS[mb]


# The files of /store/<path>, by path; the delay each is served with; the
# reads of the store as (key, "METHOD /store/<key>").
STORE = {}
STORE_DELAY = {}
STORE_READS = []
STORE_LOCK = threading.Lock()


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "LumiverkTest/1.0"

    def log_message(self, fmt, *args):  # keep test output quiet
        pass

    def _body(self):
        n = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(n) if n > 0 else b""

    def _send(self, code, body, ctype="text/plain; charset=utf-8", extra=None, reason=None):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(code, reason)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or []):
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def _guide_file(self, rel):
        base = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "js", "docs",
                                             "fixtures", "remote"))
        full = os.path.realpath(os.path.join(base, rel))
        if not full.startswith(base + os.sep) or not os.path.isfile(full):
            self._send(404, "not found")
            return
        data = open(full, "rb").read()
        own = ("http://127.0.0.1:%d" % self.server.server_address[1]).encode()
        self._send(200, data.replace(b"http://localhost:8000", own), "application/octet-stream")

    def _route(self):
        url = urlparse(self.path)
        query = parse_qs(url.query)
        body = self._body()
        path = url.path
        if path.startswith("/store/") and self.command in ("GET", "HEAD"):
            key = path[len("/store/"):]
            with STORE_LOCK:
                STORE_READS.append((key, "%s %s" % (self.command, path)))
                delay = STORE_DELAY.get(key, 0)
            time.sleep(delay / 1000.0)
        if path.startswith("/store/") or path == "/png":
            time.sleep(int(query.get("ms", ["0"])[0]) / 1000.0)
        if path == "/text":
            self._send(200, "hello world", extra=[("X-Test", "yes")])
        elif path in ("/json", "/data.json"):
            self._send(200, json.dumps({"name": "lumiverk", "list": [1, 2, 3]}), "application/json")
        elif path == "/notjson.json":
            self._send(200, "this is { not json", "application/json")
        elif path == "/binary":
            self._send(200, b"ab\x00cd\xff", "application/octet-stream")
        elif path == "/utf8":
            self._send(200, "h\u00e9llo \u2713")
        elif path.startswith("/status/"):
            code = int(path.split("/")[2])
            self._send(code, "status %d" % code)
        elif path == "/noreason":
            payload = b"no reason"
            self.wfile.write(b"HTTP/1.1 200\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n\r\n" % len(payload))
            self.wfile.write(payload)
        elif path == "/echo" or path.startswith("/echo/"):
            doc = {
                "method": self.command,
                "path": self.path,
                "body": body.decode("utf-8", "replace"),
                "headers": [[k, v] for k, v in self.headers.items()],
            }
            self._send(200, json.dumps(doc), "application/json")
        elif path == "/slow":
            time.sleep(int(query.get("ms", ["1000"])[0]) / 1000.0)
            self._send(200, "slow")
        elif path in ("/gzip", "/deflate", "/rawdeflate"):
            # ?n=N: the text repeated N times (4000 by default) before "end".
            plain = COMPRESSIBLE
            if "n" in query:
                plain = ("lumiverk \u2713 " * int(query["n"][0]) + "end").encode("utf-8")
            if path == "/gzip":
                data, coding = gzip.compress(plain), "gzip"
            elif path == "/deflate":
                data, coding = zlib.compress(plain), "deflate"
            else:
                raw = zlib.compressobj(9, zlib.DEFLATED, -15)
                data, coding = raw.compress(plain) + raw.flush(), "deflate"
            self._send(200, data, extra=[("Content-Encoding", coding),
                                         ("X-Accept-Encoding", self.headers.get("Accept-Encoding", "(none)"))])
        elif path == "/folded":
            payload = b"folded"
            self.wfile.write(b"HTTP/1.1 200 OK\r\n"
                             b"Content-Type: text/plain\r\n"
                             b"X-Folded: first part\r\n"
                             b"   HTTP/9.9 999 Folded: x\r\n"
                             b"\tlast part\r\n"
                             b"X-After: after\r\n"
                             b"X-Multi:\r\n"
                             b" only on the continuation\r\n"
                             b"Content-Length: %d\r\n\r\n" % len(payload))
            self.wfile.write(payload)
        elif path == "/continue":
            # http.server has already sent the interim 100 Continue when the
            # request asked for it (handle_expect_100).
            self._send(201, "continued " + body.decode("utf-8", "replace"),
                       extra=[("X-Final", "yes")])
        elif path.startswith("/md5/"):
            with STORE_LOCK:
                found = STORE.get(path[len("/md5/"):])
            if found is None:
                self._send(404, "not found")
            else:
                self._send(200, hashlib.md5(found).hexdigest())
        elif path.startswith("/seen/"):
            prefix = path[len("/seen/"):]
            with STORE_LOCK:
                seen = [line for key, line in STORE_READS if key.startswith(prefix)]
            self._send(200, json.dumps(seen), "application/json")
        elif path == "/png":
            self._png(query)
        elif path.startswith("/guide/"):
            self._guide_file(path[len("/guide/"):])
        elif path.startswith("/store/"):
            key = path[len("/store/"):]
            with STORE_LOCK:
                if self.command == "PUT":
                    STORE[key] = body
                    STORE_DELAY[key] = int(query.get("serve_ms", ["0"])[0])
                    found = b"stored"
                elif self.command == "DELETE":
                    found = STORE.pop(key, None)
                else:
                    found = STORE.get(key)
            if found is None:
                self._send(404, "not found")
            else:
                self._send(201 if self.command == "PUT" else 200, found, "application/octet-stream")
        elif path == "/endless":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n")
            chunk = b"%x\r\n%s\r\n" % (65536, b"e" * 65536)
            end = time.time() + 120
            try:
                for _ in range(65536):  # 4 GiB at most
                    if time.time() > end:
                        break
                    self.wfile.write(chunk)
            except OSError:
                pass
            self.close_connection = True
        elif path == "/sized":
            n = int(query.get("n", ["0"])[0])
            if query.get("chunked"):
                self.wfile.write(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
                left = n
                while left > 0:
                    k = min(left, 50000)
                    self.wfile.write(b"%x\r\n%s\r\n" % (k, b"x" * k))
                    left -= k
                self.wfile.write(b"0\r\n\r\n")
            else:
                self._send(200, b"x" * n, "application/octet-stream")
        elif path == "/gzipbomb":
            self._send(200, gzip_bomb(int(query.get("mb", ["16"])[0])), "application/octet-stream",
                       extra=[("Content-Encoding", "gzip")])
        elif path == "/truncgzip":
            data = gzip.compress(bytes(range(256)) * 390 + b"x" * 160)
            self._send(200, data[: len(data) // 2], "application/octet-stream", extra=[("Content-Encoding", "gzip")])
        elif path == "/baddeflate":
            self._send(200, b"\xff\xfe this is not deflate at all", extra=[("Content-Encoding", "deflate")])
        elif path == "/dupstatus":
            self.wfile.write(b"HTTP/1.1 200 OK HTTP/1.0 404 Fake\r\nContent-Length: 3\r\n\r\ndup")
        elif path == "/latin1":
            self.wfile.write(b"HTTP/1.1 200 Tr\xe8s bien\r\nX-Name: caf\xe9\r\nX-Plain: plain\r\n"
                             b"X-Utf8: \xe2\x9c\x93\r\nContent-Length: 6\r\n\r\nlatin1")
        elif path == "/repeated":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nSet-Cookie: a=1; Expires=Wed, 21 Oct 2037 07:28:00 GMT\r\n"
                             b"X-Dup: one\r\nSet-Cookie: b=2\r\nX-Dup:two\r\nx-dup: three\r\n"
                             b"Content-Length: 8\r\n\r\nrepeated")
        elif path == "/trailers":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTrailer: X-Trailer, Content-Type\r\n"
                             b"Transfer-Encoding: chunked\r\n\r\n7\r\ntrailed\r\n0\r\n"
                             b"X-Trailer: late\r\nContent-Type: evil/override\r\n\r\n")
        elif path == "/deepjson":
            n = int(query.get("n", ["1000"])[0])
            self._send(200, "[" * n + "]" * n, "application/json")
        elif path == "/cutheader":
            at = query.get("at", [""])[0]
            if at == "status":
                self.wfile.write(b"HTTP/1.1 2")
            elif at == "blank":
                self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nX-Last: yes\r\n")
            else:
                self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Le")
            self.close_connection = True
        elif path == "/claim":
            def arg(name):
                return int(query.get(name, ["0"])[0])
            head = b"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: %d\r\n\r\n" % arg("n")
            self.close_connection = True
            try:
                self.wfile.write(head)
                self.wfile.flush()
                if self.command == "HEAD":
                    return
                time.sleep(arg("after_ms") / 1000.0)
                self.wfile.write(b"c" * arg("send"))
                self.wfile.flush()
                time.sleep(arg("hold_ms") / 1000.0)
            except OSError:
                pass
        elif path == "/cutbody":
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789")
            self.close_connection = True
        elif path == "/manyheaders" and query.get("folded"):
            n = int(query.get("n", ["10"])[0])
            self.wfile.write(b"HTTP/1.1 200 OK\r\nX-Field-0: start\r\n" + b" fold\r\n" * n +
                             b"Content-Length: 4\r\n\r\nmany")
        elif path == "/manyheaders":
            n = int(query.get("n", ["10"])[0])
            self._send(200, "many", extra=[("X-Field-%d" % i, "v") for i in range(n)])
        elif path == "/redirect" or path.endswith("/redirect"):
            status = int(query.get("status", ["302"])[0])
            # Read as Latin-1, each byte one character, which send_header
            # writes back as that byte.
            raw = parse_qs(url.query, encoding="latin-1")
            body, extra = b"moved", []
            kind = query.get("body", [""])[0]
            if kind == "gzipjunk":
                body, extra = b"\xff\xfe not gzip at all", [("Content-Encoding", "gzip")]
            elif kind:
                body = b"m" * int(kind)
            if status == 304:
                body = b""  # a 304 has no body
            self._send(status, body, extra=[("Location", raw.get("to", ["/text"])[0])] + extra)
        else:
            self._send(404, "not found")

    def _png(self, query):
        def arg(name, default=0):
            return int(query.get(name, [str(default)])[0])
        head = self.command == "HEAD"
        if "tag" in query:
            with STORE_LOCK:
                STORE_READS.append(("png/" + query["tag"][0], "%s /png" % self.command))
        time.sleep(arg("head_ms" if head else "get_ms") / 1000.0)
        status = arg("head" if head else "get", 200)
        if status != 200:
            self._send(status, "status %d" % status)
            return
        w = arg("w", 4) if head or "get_w" not in query else arg("get_w")
        data = make_png(w, arg("h", 2))
        if query.get("chunked"):
            self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nTransfer-Encoding: chunked\r\n\r\n")
            if not head:
                self.wfile.write(b"%x\r\n%s\r\n0\r\n\r\n" % (len(data), data))
            return
        if head or not (query.get("cut") or "trickle_ms" in query):
            self._send(200, data, "image/png")
            return
        half = len(data) // 2
        self.wfile.write(b"HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: %d\r\n\r\n" % len(data))
        self.wfile.write(data[:half])
        self.wfile.flush()
        self.close_connection = True
        time.sleep(arg("trickle_ms") / 1000.0)
        if query.get("cut"):
            return
        try:
            self.wfile.write(data[half:])
        except OSError:
            pass

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = _route


class Server(ThreadingHTTPServer):
    # Tests start requests by the hundred at once: a short listen queue would
    # drop their connection attempts and leave them to slow retries.
    request_queue_size = 512


def start(port=0):
    """Starts the server on a thread; returns it (server.server_port)."""
    server = Server(("127.0.0.1", port), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_tls(port=0):
    """Starts the server over TLS on a thread; returns it."""
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "tls")
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(os.path.join(here, "names.crt"), os.path.join(here, "names.key"))
    server = Server(("127.0.0.1", port), Handler)
    # The handshake is made by each connection's thread, as it first reads.
    server.socket = context.wrap_socket(server.socket, server_side=True, do_handshake_on_connect=False)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


if __name__ == "__main__":
    srv = start()
    print("PORT %d" % srv.server_port, flush=True)
    try:
        sys.stdin.read()  # runs until the parent closes our input
    except KeyboardInterrupt:
        pass
