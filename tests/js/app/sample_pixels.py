# What the sample game's first scene looks like in a screenshot of its
# window (read by window_shot).
from window_shot import Shot, near

# The game's colours (game/main.js).
CLEAR, GROUND, PANEL = (0, 80, 96), (240, 200, 60), (24, 24, 48)
MOVERS = [(255, 80, 80), (80, 255, 80), (120, 120, 255), (255, 255, 255), (255, 140, 0)]


def scene_failures(shot):
    """What is wrong with the first scene as drawn: the clear colour where
    nothing is, the batch-drawn row of balls along the bottom, the panel
    behind the menu, and each mover's colour somewhere in its column."""
    failures = []
    w, h = shot.w, shot.h
    def check(label, x, y, expected):
        got = shot.pixel(x, y)
        if not near(got, expected):
            failures.append(f'{label} at ({x}, {y}) is {got}, expected {expected}')
    colours = {shot.px[i:i + 3] for i in range(0, len(shot.px), 3 * 97)}
    if len(colours) < 3:
        failures.append(f'the screenshot is (nearly) one colour: {sorted(colours)[:4]}')
    cx, cy = w // 2, h // 2
    check('background left of the panel', cx - 170, cy, CLEAR)  # clear of mover 1's column
    check('background above the ground', 20, 90, CLEAR)
    for g in range(8):
        x = int(w * (g + 0.5) / 8)
        check(f'ground ball {g} centre', x, 40, GROUND)
        check(f'between ground balls {g}', x + w // 16, 40, CLEAR)
    check('panel, lower left', cx - 125, cy - 95, PANEL)
    check('panel, upper right', cx + 125, cy + 95, PANEL)
    check('just below the panel', cx - 125, cy - 110, CLEAR)
    for i, colour in enumerate(MOVERS):
        if i == 2: continue  # its column runs under the panel
        x = int(w * (i + 1) / 6)
        if not any(near(shot.pixel(x, y), colour, 16) for y in range(0, h)):
            failures.append(f'mover {i} ({colour}) is nowhere in its column x={x}')
    return [f'{shot.path}: {f}' for f in failures]


if __name__ == '__main__':
    # sample_pixels.py SHOT...: each shot shows the first scene.
    import sys
    found = [f for path in sys.argv[1:] for f in scene_failures(Shot(path))]
    for f in found: print('FAIL:', f)
    sys.exit(1 if found else 0)
