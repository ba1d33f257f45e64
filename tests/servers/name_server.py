"""A name server of the tests' own, for lookups that are slow, never answered
or refused, on demand.

  name_server.py [--address 127.0.0.1] [--port 53] [--log FILE]

Answers DNS queries over UDP (what the C library's resolver sends) and over
TCP (where a resolver asks again after an answer marked truncated) for names
under "test.", by the first label of the name:

  slow<MS>...    answered after MS milliseconds (slow3000.test, slow3000-a.test)
  never...       never answered (the resolver times out)
  halfanswer...  the A query answered at once, the AAAA query never
  nx...          NXDOMAIN at once
  servfail...    SERVFAIL at once (the server fails for that name)
  refused...     REFUSED at once
  garbled...     at once, an answer with the query's id whose question cannot
                 be read (its first label runs past the end)
  short...       at once, an answer of 4 bytes (its id and flags: shorter
                 than a header)
  badrecord...   at once, an answer to the question whose one record runs
                 past the end of the message
  anything else  answered at once

An answer to an A query is 127.0.0.1; an AAAA query gets no address (so a
client connects over IPv4 to the test peers on 127.0.0.1). A name outside
"test." is NXDOMAIN at once. Each query is logged as one line,
"<seconds since start> <A|AAAA|type> <name>" (the type followed by "/tcp"
for a query over TCP), and flushed, so a test can count the lookups a program made. Prints "READY" on standard output once it
listens. Ends on SIGTERM or SIGINT, or when standard input closes.
"""
import argparse
import re
import signal
import socket
import struct
import sys
import threading
import time

QTYPES = {1: "A", 28: "AAAA"}


def parse_question(packet):
    """(id, flags, name, qtype, end of the question) or None."""
    if len(packet) < 12:
        return None
    ident, flags, qdcount = struct.unpack("!HHH", packet[:6])
    if qdcount != 1:
        return None
    labels = []
    pos = 12
    while True:
        if pos >= len(packet):
            return None
        n = packet[pos]
        pos += 1
        if n == 0:
            break
        if n & 0xC0 or pos + n > len(packet):
            return None
        labels.append(packet[pos:pos + n].decode("ascii", "replace").lower())
        pos += n
    if pos + 4 > len(packet):
        return None
    qtype, _qclass = struct.unpack("!HH", packet[pos:pos + 4])
    return ident, flags, ".".join(labels), qtype, pos + 4


def answer(packet, question, rcode, address):
    ident, flags, _name, qtype, end = question
    rd = flags & 0x0100
    header_flags = 0x8000 | 0x0400 | rd | 0x0080 | rcode  # QR, AA, RD as asked, RA
    records = b""
    ancount = 0
    if rcode == 0 and qtype == 1 and address:
        records = struct.pack("!HHHIH", 0xC00C, 1, 1, 0, 4) + socket.inet_aton(address)
        ancount = 1
    return struct.pack("!HHHHHH", ident, header_flags, 1, ancount, 0, 0) + packet[12:end] + records


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--address", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=53)
    ap.add_argument("--log")
    args = ap.parse_args()

    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    # Room for the queries of thousands of lookups sent at once (a busy
    # machine can keep this server from reading for a while): what the
    # kernel drops for want of it would look like a name never answered.
    try:
        sock.setsockopt(socket.SOL_SOCKET, getattr(socket, "SO_RCVBUFFORCE", 33), 8 << 20)
    except OSError:
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 8 << 20)
    sock.bind((args.address, args.port))
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind((args.address, args.port))
    listener.listen(64)
    log = open(args.log, "a", buffering=1) if args.log else None
    log_lock = threading.Lock()
    started = time.monotonic()
    stopping = threading.Event()

    def stop(*_):
        stopping.set()
        for s in (sock, listener):
            try:
                s.close()
            except OSError:
                pass

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)

    def watch_stdin():
        try:
            while sys.stdin.buffer.read(4096):
                pass
        except (OSError, ValueError):
            pass
        stop()

    threading.Thread(target=watch_stdin, daemon=True).start()

    def send_later(delay, send_now):
        def send():
            if not stopping.is_set():
                try:
                    send_now()
                except OSError:
                    pass
        timer = threading.Timer(delay, send)
        timer.daemon = True
        timer.start()

    def respond(packet, send, over_tcp):
        """Answers one query as its name says, with send(bytes)."""
        question = parse_question(packet)
        if question is None:
            return
        name, qtype = question[2], question[3]
        if log:
            with log_lock:
                log.write("%.3f %s%s %s\n" % (time.monotonic() - started,
                                              QTYPES.get(qtype, str(qtype)), "/tcp" if over_tcp else "",
                                              name))
        first = name.split(".", 1)[0]
        if name != "test" and not name.endswith(".test"):
            send(answer(packet, question, 3, None))
        elif first.startswith("never"):
            return
        elif first.startswith("halfanswer") and qtype != 1:
            return
        elif first.startswith("nx"):
            send(answer(packet, question, 3, None))
        elif first.startswith("servfail"):
            send(answer(packet, question, 2, None))
        elif first.startswith("refused"):
            send(answer(packet, question, 5, None))
        elif first.startswith("garbled"):
            send(struct.pack("!HHHHHH", question[0], 0x8180, 1, 0, 0, 0) + b"\x3fab")
        elif first.startswith("short"):
            send(struct.pack("!HH", question[0], 0x8180))
        elif first.startswith("badrecord"):
            record = struct.pack("!HHHIH", 0xC00C, qtype, 1, 0, 16) + b"\x7f\x00"
            send(struct.pack("!HHHHHH", question[0], 0x8180, 1, 1, 0, 0) + packet[12:question[4]] + record)
        elif (first.startswith("truncated") or first.startswith("tcpnever")) and not over_tcp:
            data = bytearray(answer(packet, question, 0, None))
            data[2] |= 0x02  # TC
            send(bytes(data))
        elif first.startswith("tcpnever"):
            return
        else:
            m = re.match(r"slow(\d+)", first)
            data = answer(packet, question, 0, "127.0.0.1")
            if m:
                send_later(int(m.group(1)) / 1000.0, lambda: send(data))
            else:
                send(data)

    def serve_tcp(conn):
        """Reads queries (each after its 2-byte length) until the peer
        closes, answering each as it comes."""
        lock = threading.Lock()

        def send(data):
            with lock:
                conn.sendall(struct.pack("!H", len(data)) + data)

        buf = b""
        try:
            while not stopping.is_set():
                chunk = conn.recv(4096)
                if not chunk:
                    break
                buf += chunk
                while len(buf) >= 2 and len(buf) >= 2 + struct.unpack("!H", buf[:2])[0]:
                    n = struct.unpack("!H", buf[:2])[0]
                    respond(buf[2:2 + n], send, True)
                    buf = buf[2 + n:]
        except OSError:
            pass
        finally:
            conn.close()

    def accept_tcp():
        while not stopping.is_set():
            try:
                conn, _ = listener.accept()
            except socket.timeout:
                continue
            except OSError:
                break
            threading.Thread(target=serve_tcp, args=(conn,), daemon=True).start()

    listener.settimeout(0.2)
    threading.Thread(target=accept_tcp, daemon=True).start()

    # A stop from the stdin watcher closes the socket, which does not wake a
    # receive already waiting on it: the loop looks at `stopping` this often.
    sock.settimeout(0.2)
    print("READY", flush=True)
    while not stopping.is_set():
        try:
            packet, peer = sock.recvfrom(4096)
        except socket.timeout:
            continue
        except OSError:
            break
        respond(packet, lambda data, peer=peer: sock.sendto(data, peer), False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
