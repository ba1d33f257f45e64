"""HTTP peer that holds its connections, for the network tests (standard
library only, one thread, thousands of connections at once).

Routes (any method; TAG names the test that asks, so that tests running at
the same time count apart):
  /stream/TAG[?rate=N]  200, chunked, a body that never ends, until the
                client goes: 64 KiB chunks written as fast as the client
                reads them, or N bytes a second at most
  /stall/TAG    reads the request and never answers
  /stats/TAG    200 JSON {"stream": open, "streamClosed": n, "stall": open,
                "stallClosed": n, "streamBytes": n} for TAG: the connections of
                each kind open now and closed by the client so far, and the
                body bytes the streams have sent; the connection then closes
Prints "PORT <n>" once listening on 127.0.0.1 when run as a program.
"""
import json
import selectors
import socket
import sys
import threading
import time
from collections import defaultdict
from urllib.parse import parse_qs, urlparse

CHUNK = b"%x\r\n%s\r\n" % (65536, b"s" * 65536)


class Conn:
    def __init__(self, sock):
        self.sock = sock
        self.inbuf = b""
        self.out = b""
        self.kind = None  # "stream", "stall" or "stats" once the request is read
        self.tag = None
        self.rate = 0  # bytes a second a stream sends at most (0: no bound)
        self.started = 0.0
        self.body = 0  # body bytes a stream sent
        self.paused = False  # a paced stream waits for its time


class HoldServer:
    def __init__(self, port=0):
        self.listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self.listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self.listener.bind(("127.0.0.1", port))
        self.listener.listen(4096)
        self.listener.setblocking(False)
        self.port = self.listener.getsockname()[1]
        self.sel = selectors.DefaultSelector()
        self.sel.register(self.listener, selectors.EVENT_READ, None)
        self.open = defaultdict(lambda: defaultdict(int))
        self.closed = defaultdict(lambda: defaultdict(int))
        self.sent = defaultdict(int)
        self.paced = set()

    def serve_forever(self):
        while True:
            for key, events in self.sel.select(timeout=0.005 if self.paced else 1.0):
                if key.data is None:
                    self._accept()
                else:
                    self._service(key.data, events)
            now = time.monotonic()
            for c in [c for c in self.paced if c.paused and self._allowed(c, now) >= 65536]:
                c.paused = False
                self.sel.modify(c.sock, selectors.EVENT_READ | selectors.EVENT_WRITE, c)

    def _allowed(self, c, now):
        return int(c.rate * (now - c.started)) - c.body

    def _accept(self):
        for _ in range(256):
            try:
                sock, _ = self.listener.accept()
            except (BlockingIOError, InterruptedError):
                return
            except OSError:  # out of descriptors: the client waits in the backlog
                return
            sock.setblocking(False)
            self.sel.register(sock, selectors.EVENT_READ, Conn(sock))

    def _close(self, c, by_client):
        try:
            self.sel.unregister(c.sock)
        except (KeyError, ValueError):
            pass
        c.sock.close()
        self.paced.discard(c)
        if c.kind in ("stream", "stall"):
            self.open[c.tag][c.kind] -= 1
            if by_client:
                self.closed[c.tag][c.kind] += 1

    def _service(self, c, events):
        if events & selectors.EVENT_READ:
            try:
                data = c.sock.recv(65536)
            except (BlockingIOError, InterruptedError):
                data = None
            except OSError:
                data = b""
            if data == b"":
                self._close(c, True)
                return
            if data and c.kind is None:
                c.inbuf += data
                if b"\r\n\r\n" in c.inbuf:
                    self._begin(c)
        if events & selectors.EVENT_WRITE:
            self._write(c)

    def _begin(self, c):
        line = c.inbuf.split(b"\r\n", 1)[0].decode("latin-1")
        parts = line.split(" ")
        url = urlparse(parts[1] if len(parts) > 1 else "/")
        bits = url.path.strip("/").split("/", 1)
        c.rate = int(parse_qs(url.query).get("rate", ["0"])[0])
        c.started = time.monotonic()
        c.kind = bits[0]
        c.tag = bits[1] if len(bits) > 1 else ""
        if c.kind in ("stream", "stall"):
            self.open[c.tag][c.kind] += 1
        if c.kind == "stream":
            c.out = b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nTransfer-Encoding: chunked\r\n\r\n"
            if c.rate > 0:
                self.paced.add(c)
            self.sel.modify(c.sock, selectors.EVENT_READ | selectors.EVENT_WRITE, c)
        elif c.kind == "stats":
            body = json.dumps({
                "stream": self.open[c.tag]["stream"], "streamClosed": self.closed[c.tag]["stream"],
                "stall": self.open[c.tag]["stall"], "stallClosed": self.closed[c.tag]["stall"],
                "streamBytes": self.sent[c.tag],
            }).encode()
            c.out = (b"HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n"
                     b"Content-Length: %d\r\n\r\n%s" % (len(body), body))
            self.sel.modify(c.sock, selectors.EVENT_READ | selectors.EVENT_WRITE, c)
        elif c.kind != "stall":
            c.kind = "stats"
            c.out = b"HTTP/1.1 404 Not Found\r\nConnection: close\r\nContent-Length: 0\r\n\r\n"
            self.sel.modify(c.sock, selectors.EVENT_READ | selectors.EVENT_WRITE, c)

    def _write(self, c):
        # A bounded piece per turn, so that a fast reader does not keep the
        # others (and new connections) waiting.
        try:
            for _ in range(16):
                if not c.out:
                    if c.kind != "stream":
                        self._close(c, False)
                        return
                    if c.rate > 0 and self._allowed(c, time.monotonic()) < 65536:
                        c.paused = True
                        self.sel.modify(c.sock, selectors.EVENT_READ, c)
                        return
                    c.out = CHUNK
                    c.body += 65536
                n = c.sock.send(c.out)
                if c.kind == "stream":
                    self.sent[c.tag] += n
                c.out = c.out[n:]
        except (BlockingIOError, InterruptedError):
            return
        except OSError:
            self._close(c, True)


def start(port=0):
    """Starts the server on a thread; returns it (server.port)."""
    server = HoldServer(port)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


if __name__ == "__main__":
    try:  # tests hold thousands of connections at once
        import resource
        _, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    except (ImportError, ValueError, OSError):
        pass
    srv = start()
    print("PORT %d" % srv.port, flush=True)
    try:
        sys.stdin.read()  # runs until the parent closes our input
    except KeyboardInterrupt:
        pass
