"""HTTP peer for the network tests (Python's standard library only).

Routes (every method):
  /text            200 "hello world" (text/plain) with X-Test: yes
  /json, /data.json  200 {"name": "lumiverk", "list": [1, 2, 3]}
  /notjson.json    200 "this is { not json" (application/json)
  /binary          200, the bytes 61 62 00 63 64 ff (application/octet-stream)
  /utf8            200 "héllo ✓" in UTF-8
  /status/<n>      status n with a reason phrase and body "status <n>"
  /noreason        "HTTP/1.1 200" status line without a reason phrase
  /echo            200 JSON {method, path, body, headers: [[name, value], ...]}
  /slow?ms=<n>     waits n ms, then 200 "slow"
  /redirect?to=<url>  302 to the url
Prints "PORT <n>" once listening on 127.0.0.1 when run as a program.
"""
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlparse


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

    def _route(self):
        url = urlparse(self.path)
        query = parse_qs(url.query)
        body = self._body()
        path = url.path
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
        elif path == "/echo":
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
        elif path == "/redirect":
            self._send(302, "moved", extra=[("Location", query.get("to", ["/text"])[0])])
        else:
            self._send(404, "not found")

    do_GET = do_POST = do_PUT = do_DELETE = do_PATCH = do_HEAD = _route


def start(port=0):
    """Starts the server on a thread; returns it (server.server_port)."""
    server = ThreadingHTTPServer(("127.0.0.1", port), Handler)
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
