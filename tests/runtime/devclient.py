"""A small development client for the development runtime: the upload
framing with runtime.FileSendProtos / FileSendComplete encoded by hand
(protobuf wire format), the console's "sendrequest" with its framed JSON
replies, and the debugger's line protocol."""
import json
import socket
import struct
import time
import zlib

MARKER = b"RuntimeSend:"


# --- protobuf wire format (only what the two messages need)

def varint(n):
    if n < 0:
        n += 1 << 64
    out = bytearray()
    while True:
        b = n & 0x7F
        n >>= 7
        if n:
            out.append(b | 0x80)
        else:
            out.append(b)
            return bytes(out)


def field_varint(number, value):
    return varint(number << 3) + varint(value)


def field_bytes(number, data):
    if isinstance(data, str):
        data = data.encode("utf-8", "surrogateescape")
    return varint((number << 3) | 2) + varint(len(data)) + data


def file_send_protos(path, part_no, part_total, payload_size, encoding=0, mtime=None, kind=None, extra=None,
                     plain_size=None):
    msg = field_bytes(1, path) + field_varint(2, part_no) + field_varint(3, part_total)
    msg += field_varint(4, payload_size) + field_varint(5, encoding)
    if mtime is not None:
        msg += field_varint(6, mtime)
    if kind is not None:
        msg += field_varint(7, kind)
    if extra is not None:
        msg += field_bytes(8, extra)
    if plain_size is not None:
        msg += field_varint(9, plain_size)
    return msg


def read_varint(data, pos):
    shift = 0
    value = 0
    while True:
        b = data[pos]
        pos += 1
        value |= (b & 0x7F) << shift
        shift += 7
        if not b & 0x80:
            return value, pos


def parse_message(data):
    """Fields by number: ints for varints, bytes for length-delimited."""
    fields = {}
    pos = 0
    while pos < len(data):
        key, pos = read_varint(data, pos)
        number, wire = key >> 3, key & 7
        if wire == 0:
            value, pos = read_varint(data, pos)
            if value >= 1 << 63:
                value -= 1 << 64
        elif wire == 2:
            n, pos = read_varint(data, pos)
            value = data[pos:pos + n]
            pos += n
        else:
            raise ValueError("unexpected wire type %d" % wire)
        fields[number] = value
    return fields


def frame(header, payload=b"", protocol=1):
    return MARKER + struct.pack("<HH", protocol, len(header)) + header + payload


def part(path, content, part_no=1, part_total=1, mtime=1700000000, compress=False, plain_size=None):
    """One upload frame carrying content (zlib-compressed when asked)."""
    if compress:
        payload = zlib.compress(content)
        header = file_send_protos(path, part_no, part_total, len(payload), 1, mtime,
                                  plain_size=len(content) if plain_size is None else plain_size)
    else:
        payload = content
        header = file_send_protos(path, part_no, part_total, len(payload), 0, mtime)
    return frame(header, payload)


def connect(port, timeout=10.0, host="127.0.0.1"):
    deadline = time.time() + timeout
    while True:
        try:
            s = socket.create_connection((host, port), timeout=timeout)
            return s
        except OSError:
            if time.time() > deadline:
                raise
            time.sleep(0.1)


def recv_exactly(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise EOFError("connection closed after %d of %d bytes" % (len(data), n))
        data += chunk
    return data


class Reply:
    def __init__(self, raw):
        self.raw = raw
        self.protocol, self.length = struct.unpack("<HH", raw[12:16])
        fields = parse_message(raw[16:])
        self.path = fields.get(1, b"").decode("utf-8", "surrogateescape")
        self.result = fields.get(2, 0)
        self.error_code = fields.get(3, 0)

    def __repr__(self):
        return "Reply(%r, result=%d, error=%d)" % (self.path, self.result, self.error_code)


def read_reply(sock):
    head = recv_exactly(sock, 16)
    assert head[:12] == MARKER, head
    (length,) = struct.unpack("<H", head[14:16])
    return Reply(head + recv_exactly(sock, length))


# --- console

class Console:
    def __init__(self, port, timeout=15.0):
        self.sock = connect(port, timeout)
        self.sock.settimeout(timeout)
        self.pending = b""

    def send_raw(self, text):
        self.sock.sendall(text.encode() if isinstance(text, str) else text)

    def request(self, obj):
        self.send_raw("sendrequest " + json.dumps(obj) + "\n")
        return self.read_frame()

    def read_frame(self):
        """(length text, JSON text, parsed) of one 0x01-framed reply."""
        while True:
            start = self.pending.find(b"\x01")
            if start >= 0:
                colon = self.pending.find(b":", start)
                if colon > 0:
                    length = int(self.pending[start + 1:colon])
                    end = colon + 1 + length
                    if len(self.pending) >= end:
                        text = self.pending[colon + 1:end]
                        self.pending = self.pending[end:]
                        return length, text, json.loads(text)
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError("console closed")
            self.pending += chunk

    def close(self):
        self.sock.close()


# --- debugger

class Debugger:
    def __init__(self, port, timeout=20.0):
        self.sock = connect(port, timeout)
        self.sock.settimeout(timeout)
        self.pending = b""

    def send(self, line):
        self.sock.sendall((line + "\n").encode())

    def read(self):
        while b"\n" not in self.pending:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise EOFError("debugger closed")
            self.pending += chunk
        line, self.pending = self.pending.split(b"\n", 1)
        return json.loads(line)

    def wait_for(self, pred, what):
        while True:
            msg = self.read()
            if pred(msg):
                return msg

    def command(self, line):
        word = line.split(" ")[0]
        aliases = {"c": "continue", "s": "step", "bt": "backtrace", "p": "eval"}
        word = aliases.get(word, word)
        self.send(line)
        return self.wait_for(lambda m: m.get("cmd") == word, word)

    def close(self):
        self.sock.close()
