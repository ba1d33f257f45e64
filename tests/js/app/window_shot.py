# Reading a game window from a screenshot (a binary PPM file, as
# `import -window ... -depth 8 shot.ppm` writes it), in the game's own
# coordinates: origin bottom left, one pixel a point (the design size is the
# window's).


class Shot:
    def __init__(self, path):
        data = open(path, 'rb').read()
        parts, at = [], 0
        while len(parts) < 4:
            while data[at:at + 1].isspace(): at += 1
            if data[at:at + 1] == b'#':
                at = data.index(b'\n', at); continue
            end = at
            while not data[end:end + 1].isspace(): end += 1
            parts.append(data[at:end]); at = end
        assert parts[0] == b'P6', f'{path}: not a binary PPM ({parts[0]})'
        self.path = path
        self.w, self.h = int(parts[1]), int(parts[2])
        self.px = data[at + 1:]

    def pixel(self, x, y):
        i = ((self.h - 1 - y) * self.w + x) * 3
        return tuple(self.px[i:i + 3])


def near(a, b, tol=24):
    return all(abs(p - q) <= tol for p, q in zip(a, b))


def drawn(shot):
    """Whether the window shows a frame: more than two colours among a
    sample of its pixels (a window not drawn yet is all one colour)."""
    return len({shot.px[i:i + 3] for i in range(0, len(shot.px), 3 * 97)}) > 2


if __name__ == '__main__':
    # window_shot.py SHOT: true when the shot shows a drawn frame.
    import sys
    sys.exit(0 if drawn(Shot(sys.argv[1])) else 1)
