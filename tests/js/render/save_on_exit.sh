#!/bin/sh
# A game's screenshots asked for just before the process ends are kept: the
# runner ends as soon as save_on_exit.js has run, and the PNG files it asked
# for are whole afterwards (every chunk's CRC right, the image data inflating
# to the image's size).
# Usage: save_on_exit.sh RUNNER WORKDIR SCRIPT_DIR
runner=$1
work=$2
js=$3
rm -rf "$work"
"$runner" --workdir "$work" --search-path "$js" "$js/render/save_on_exit.js" || exit 1
exec python3 - "$work/writable" <<'PY'
import struct, sys, zlib
folder = sys.argv[1]
for i in range(3):
    path = "%s/last%d.png" % (folder, i)
    try:
        data = open(path, "rb").read()
    except OSError as e:
        sys.exit("%s: not written (%s)" % (path, e))
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        sys.exit("%s: no PNG signature" % path)
    at, idat, ended, size = 8, b"", False, None
    while at + 8 <= len(data):
        n, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + n]
        crc = data[at + 8 + n:at + 12 + n]
        if len(body) != n or len(crc) != 4 or struct.unpack(">I", crc)[0] != zlib.crc32(kind + body):
            sys.exit("%s: chunk %r cut short or damaged" % (path, kind))
        if kind == b"IHDR":
            size = struct.unpack(">II", body[:8])
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            ended = True
        at += 12 + n
    if not ended or size != (4096, 2048):
        sys.exit("%s: incomplete (end %s, size %s)" % (path, ended, size))
    pixels = zlib.decompress(idat)
    if len(pixels) != 2048 * (1 + 4096 * 4):
        sys.exit("%s: %d bytes of image data" % (path, len(pixels)))
    if pixels[1:5] != bytes([0, 128, 255, 255]):
        sys.exit("%s: first pixel %r" % (path, pixels[1:5]))
print("3 screenshots whole after the exit")
PY
