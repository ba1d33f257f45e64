# The physics debug game's two screenshots (shot1.ppm, shot2.ppm in WORK)
# against where the game said its bodies were (program.log): the floor, the
# box and the ball each in the debug colours where its body is, the ball's
# angle line pointing up, and black where the box was before it fell.
import re
import sys

from window_shot import Shot, near

work = sys.argv[1]
STATIC = {'fill': (40, 110, 40), 'line': (120, 220, 120)}
DYNAMIC = {'fill': (30, 80, 160), 'line': (110, 180, 255)}
BLACK = (0, 0, 0)
holds = {}
for m in re.finditer(r'physics debug: hold (\d) box (\S+) (\S+) ball (\S+) (\S+) angle (\S+)',
                     open(work + '/program.log').read()):
    holds[int(m.group(1))] = [float(v) for v in m.groups()[1:]]
failures = []
if sorted(holds) != [1, 2]:
    failures.append(f'the game did not tell both holds: {holds}')
else:
    for n in (1, 2):
        shot = Shot(f'{work}/shot{n}.ppm')
        bx, by, cx, cy, angle = holds[n]
        bx, by, cx, cy = round(bx - 0.5), round(by - 0.5), round(cx), round(cy)
        lit = sum(1 for i in range(0, len(shot.px), 3) if sum(shot.px[i:i + 3]) > 30)
        rows = [
            ('floor, inside', 160, 30, STATIC['fill']), ('floor, its rim', 160, 33, STATIC['line']),
            ('above the floor', 160, 37, BLACK),
            ('box, inside', bx, by, DYNAMIC['fill']), ('box, its left side', bx - 20, by, DYNAMIC['line']),
            ('left of the box', bx - 23, by, BLACK),
            ('ball, inside', cx + 10, cy, DYNAMIC['fill']), ('ball, its angle line (up)', cx, cy + 12, DYNAMIC['line']),
            ('ball, its rim', cx - 24, cy, DYNAMIC['line']), ('left of the ball', cx - 27, cy, BLACK),
        ]
        if n == 2:
            old = round(holds[1][1] - 0.5)
            rows.append(('where the box was', bx, old + 15, BLACK))
        for label, x, y, expected in rows:
            got = shot.pixel(x, y)
            if not near(got, expected):
                failures.append(f'shot {n}: {label} at ({x}, {y}) is {got}, expected {expected}')
        if lit < 3000:
            failures.append(f'shot {n}: only {lit} coloured pixels')
    if holds[2][1] > holds[1][1] - 10:
        failures.append(f'the box did not fall: {holds[1][1]} -> {holds[2][1]}')
for f in failures:
    print('FAIL: ' + f)
sys.exit(1 if failures else 0)
