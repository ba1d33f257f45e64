# Drives the game of game/ in its window (run_resize_test.sh starts it): for
# each step of the table, resizes the window from outside (as a player or a
# window manager does) or has the game change its view (hostile sizes
# first, in one step), then reads the
# screenshot for where each marker is drawn, clicks there, and checks what
# the game got: the touch's and the mouse's location is the marker's centre
# (the touch's location in view the same point from the top), the square is
# hit and the ccui button and the menu item take their clicks. The picture
# keeps the policy's shape (a square stays square unless the policy
# stretches). The table view scrolled to half a row draws inside its view
# only (its yellow frame shows all round its rows); a wheel click over the
# table arrives at the table's point and scrolls it, one over the square at
# the square's point, scrolling nothing. Prints a line a step; with
# --keep-going checks every step whatever fails (for a side-by-side run
# against another build).
import json
import os
import re
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from window_shot import Shot  # noqa: E402

window, log_path, game, work = sys.argv[1:5]
keep_going = '--keep-going' in sys.argv
EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH, NONE = 0, 1, 2, 3, 4, 5
COLOURS = {'square': (255, 0, 0), 'button': (0, 255, 0), 'item': (0, 0, 255)}
HIT = {'square': 'hit square', 'button': 'hit button', 'item': 'hit menu'}

# what happens | from outside: the window's new size | the game's command | the window's size then
STEPS = [
    ('the first size', None, {}, (1280, 750)),
    ('resized to 640x480', (640, 480), {}, (640, 480)),
    ('resized to 1000x750', (1000, 750), {}, (1000, 750)),
    ('960x640 shown whole', None, {'design': [960, 640, SHOW_ALL]}, (1000, 750)),
    ('shown whole, resized to 560x760', (560, 760), {}, (560, 760)),
    ('960x640 with no border', None, {'design': [960, 640, NO_BORDER]}, (560, 760)),
    ('no border, resized to 1100x500', (1100, 500), {}, (1100, 500)),
    ('960x640 at a fixed height', None, {'design': [960, 640, FIXED_HEIGHT]}, (1100, 500)),
    ('fixed height, resized to 600x700', (600, 700), {}, (600, 700)),
    ('960x640 at a fixed width', None, {'design': [960, 640, FIXED_WIDTH]}, (600, 700)),
    ('960x640 fitted exactly, resized to 517x333', (517, 333), {'design': [960, 640, EXACT_FIT]}, (517, 333)),
    ('the game sets the frame to 800x600', None, {'frame': [800, 600]}, (800, 600)),
    ('the game zooms to 0.5', None, {'zoom': 0.5}, (400, 300)),
    ('the game sets the frame to 600x400 and the zoom to 1 at once', None, {'frame': [600, 400], 'zoom': 1}, (600, 400)),
    ('zoomed, resized to 900x500', (900, 500), {}, (900, 500)),
    ('hostile sizes, then 800x600 with 960x640 shown whole', None,
     {'hostile': True, 'frame': [800, 600], 'zoom': 1, 'design': [960, 640, SHOW_ALL]}, (800, 600)),
    ('a restart', None, {'restart': True}, (1280, 750)),
    ('the new game sets the frame to 640x400', None, {'frame': [640, 400]}, (640, 400)),
    ('and a design of 320x200 shown whole', None, {'design': [320, 200, SHOW_ALL]}, (640, 400)),
]

failures = []
launch = 1
seq = 0


def fail(step, text):
    failures.append(f'{step}: {text}')
    print(f'  FAIL: {text}')
    if not keep_going:
        report_and_exit()


def report_and_exit():
    print(f'{len(failures)} failures' if failures else 'every step passed')
    sys.exit(1 if failures else 0)


def log_lines():
    with open(log_path, errors='replace') as f:
        return f.read().splitlines()


def wait_for(pattern, count=1, seconds=15):
    rx = re.compile(pattern)
    end = time.time() + seconds
    while time.time() < end:
        found = [line for line in log_lines() if rx.search(line)]
        if len(found) >= count:
            return found[count - 1]
        time.sleep(0.05)
    return None


def xdotool(*args):
    return subprocess.run(['timeout', '10', 'xdotool', *args], capture_output=True, text=True)


def send(command):
    global seq
    seq += 1
    command = dict(command, seq=seq)
    tmp = os.path.join(game, 'command.new')
    with open(tmp, 'w') as f:
        json.dump(command, f)
    os.replace(tmp, os.path.join(game, 'command'))


def blobs(shot):
    """Each marker's pixels (and the table's rows' and frame's): centre
    (window coordinates, origin top left, the middle of the pixels' span),
    width and height in pixels, and the box (x0, y0, x1, y1)."""
    box = {}
    px, w, h = shot.px, shot.w, shot.h
    for row in range(h):
        base = row * w * 3
        for x in range(w):
            i = base + x * 3
            r, g, b = px[i], px[i + 1], px[i + 2]
            # One channel full, the others dark: a marker's colour; the
            # table's rows (magenta and cyan) and its yellow frame.
            name = ('square' if r > 200 and g < 60 and b < 60 else
                    'button' if g > 200 and r < 60 and b < 60 else
                    'item' if b > 200 and r < 60 and g < 60 else
                    'rows' if b > 200 and ((r > 200 and g < 60) or (r < 60 and g > 200)) else
                    'frame' if r > 200 and g > 200 and b < 60 else None)
            if name:
                # The file's rows, like the window's, go down from the top.
                b0 = box.setdefault(name, [x, row, x, row])
                b0[0], b0[1], b0[2], b0[3] = min(b0[0], x), min(b0[1], row), max(b0[2], x), max(b0[3], row)
    return {name: {'centre': ((b0[0] + b0[2] + 1) / 2, (b0[1] + b0[3] + 1) / 2),
                   'w': b0[2] - b0[0] + 1, 'h': b0[3] - b0[1] + 1, 'box': b0} for name, b0 in box.items()}


def wheel(what, launch, at, button, want_pt, tolerance, over_table):
    """A wheel click at `at` (window pixels): it reaches the game once, at
    the scene point `want_pt`, with the scroll of its button (4: -1, up; 5:
    1, down), and scrolls the table only when it is over it."""
    global wheels
    scrolled_before = len([l for l in log_lines() if l == f'resize: launch {launch} table scrolled'])
    xdotool('mousemove', '--window', window, str(at[0]), str(at[1]), 'click', str(button))
    wheels += 1
    line = wait_for(rf'^resize: launch {launch} wheel \d+ ', wheels)
    if not line:
        fail(what, f'the wheel at {at} reached no mouse listener')
        return
    m = re.search(r'wheel \d+ ([-\d.e]+),([-\d.e]+) scroll ([-\d.e]+)', line)
    got, scroll = (float(m.group(1)), float(m.group(2))), float(m.group(3))
    print(f'  wheel {button} at {at}: the scene point ({want_pt[0]:.1f}, {want_pt[1]:.1f}) arrives as '
          f'({got[0]:.1f}, {got[1]:.1f}), scroll {scroll:g}')
    if max(abs(got[0] - want_pt[0]), abs(got[1] - want_pt[1])) > tolerance:
        fail(what, f'a wheel click at ({want_pt[0]:.1f}, {want_pt[1]:.1f}) arrives at ({got[0]:.1f}, {got[1]:.1f}) '
                   f'(more than {tolerance:.1f} off)')
    if scroll != (-1 if button == 4 else 1):
        fail(what, f'wheel button {button} scrolls by {scroll:g}')
    scrolled = len([l for l in log_lines() if l == f'resize: launch {launch} table scrolled']) - scrolled_before
    if scrolled != (1 if over_table else 0):
        fail(what, f'the wheel {"over" if over_table else "beside"} the table scrolled it {scrolled} times')


presses = 0  # the clicks the running game has had
wheels = 0  # the wheel clicks it has had
for what, outside, command, expected in STEPS:
    print(f'{what}:')
    if outside:
        r = xdotool('windowsize', '--sync', window, str(outside[0]), str(outside[1]))
        if r.returncode != 0:
            fail(what, f'xdotool could not resize the window: {r.stderr.strip()}')
            continue
    send(command)
    if command.get('restart'):
        launch += 1
        presses = wheels = 0  # the new game counts its own
        line = wait_for(rf'^resize: launch {launch} ready ')
    else:
        line = wait_for(rf'^resize: launch {launch} state {seq} ')
    state = json.loads(line[line.index('{'):]) if line else None
    # The game hears of a resize from outside at its next look at the window
    # system, which may come after the frame that read the command: it is
    # asked again until its frame is the window's.
    for _ in range(20):
        if not (state and outside):
            break
        if (round(state['frame']['width'] * state['zoom']), round(state['frame']['height'] * state['zoom'])) == outside:
            break
        time.sleep(0.1)
        send({})
        line = wait_for(rf'^resize: launch {launch} state {seq} ')
        state = json.loads(line[line.index('{'):]) if line else None
    if not state:
        fail(what, 'the game did not take the command')
        continue
    # Frames drawn at the new size before the picture is read.
    time.sleep(0.4)
    # The window system's answers to the sizes asked on the way (300x200
    # for 600x400 at zoom 0.5) are no resize of the player's: the frame goes
    # from the size before to the one the game set, and nowhere else.
    if command.get('frame') and command.get('zoom') and not command.get('hostile'):
        mark = f'resize: launch {launch} state {seq} '
        lines = log_lines()
        start = next((i for i, line in enumerate(lines) if line.startswith(mark)), len(lines))
        seen = [line.split(' frame ', 1)[1] for line in lines[start:]
                if line.startswith(f'resize: launch {launch} frame ')]
        wanted = f'{command["frame"][0]:g}x{command["frame"][1]:g}'
        if any(size != wanted for size in seen):
            fail(what, f'the frame went through {seen} on its way to {wanted}')
    shot_path = os.path.join(work, f'shot-{seq}.ppm')
    if subprocess.run(['import', '-window', window, '-depth', '8', shot_path], capture_output=True).returncode:
        fail(what, 'no screenshot')
        continue
    shot = Shot(shot_path)
    frame, design, win, policy = state['frame'], state['design'], state['win'], state['policy']
    print(f'  window {shot.w}x{shot.h}, frame {frame["width"]:g}x{frame["height"]:g} (zoom {state["zoom"]:g}), '
          f'design {design["width"]:g}x{design["height"]:g}, policy {policy}')
    if (shot.w, shot.h) != tuple(expected):
        fail(what, f'the window is {shot.w}x{shot.h}, expected {expected[0]}x{expected[1]}')
    if command.get('frame') and (frame['width'], frame['height']) != tuple(command['frame']):
        fail(what, f'getFrameSize() gives {frame}, the game set {command["frame"]}')
    if command.get('frame') and policy == NONE and (design['width'], design['height']) != tuple(command['frame']):
        fail(what, f'without a policy the design size is {design}, not the frame')
    if command.get('restart') and (policy != NONE or state['zoom'] != 1 or
                                   (frame['width'], frame['height']) != tuple(expected) or design != frame):
        fail(what, f'the new game starts with {state}, not as the window was made')
    found = blobs(shot)
    missing = [n for n in COLOURS if n not in found]
    if missing:
        fail(what, f'not drawn: {missing}')
        continue
    # The square's shape: the policy's scale on each side.
    sq = found['square']
    px_x, px_y = shot.w / win['width'], shot.h / win['height']
    want = px_x / px_y if policy in (EXACT_FIT, NONE) else 1.0
    ratio = sq['w'] / sq['h']
    if abs(ratio - want) > 2.5 / min(sq['w'], sq['h']) + 0.02:
        fail(what, f'the square is drawn {sq["w"]}x{sq["h"]} pixels (sides {ratio:.3f} to 1, expected {want:.3f})')
    units_per_px = max(state['sizes']['square'][0] / sq['w'], state['sizes']['square'][1] / sq['h'])
    tolerance = 1.5 * units_per_px + 0.5
    for name in COLOURS:
        cx, cy = found[name]['centre']
        x, y = int(cx + 0.5), int(cy + 0.5)
        hits_before = len([l for l in log_lines() if l.startswith(f'resize: launch {launch} {HIT[name]}')])
        touches_before = len([l for l in log_lines() if l.startswith(f'resize: launch {launch} touch ')])
        xdotool('mousemove', '--window', window, str(x), str(y), 'click', '1')
        presses += 1
        mline = wait_for(rf'^resize: launch {launch} mouse \d+ ', presses)
        if not mline:
            fail(what, f'the click at ({x}, {y}) on the {name} reached no mouse listener')
            continue
        m = re.search(r'mouse \d+ ([-\d.e]+),([-\d.e]+) view ([-\d.e]+),([-\d.e]+)', mline)
        got = (float(m.group(1)), float(m.group(2)))
        want_pt = (state[name]['x'], state[name]['y'])
        off = max(abs(got[0] - want_pt[0]), abs(got[1] - want_pt[1]))
        print(f'  {name}: drawn at ({cx:g}, {cy:g}) in the window, clicked at ({x}, {y}); '
              f'the scene point ({want_pt[0]:.1f}, {want_pt[1]:.1f}) arrives as ({got[0]:.1f}, {got[1]:.1f})')
        if off > tolerance:
            fail(what, f'the {name} is at ({want_pt[0]:.1f}, {want_pt[1]:.1f}); a click on it arrives at '
                       f'({got[0]:.1f}, {got[1]:.1f}) (more than {tolerance:.1f} off)')
        if (float(m.group(3)), float(m.group(4))) != got:
            fail(what, f'the mouse event\'s location in view {m.group(3)},{m.group(4)} is not its location')
        if not wait_for(rf'^resize: launch {launch} {HIT[name]}$', hits_before + 1, 5):
            fail(what, f'the click on the {name} did not hit it')
        if name == 'square':
            tline = wait_for(rf'^resize: launch {launch} touch ', touches_before + 1, 5)
            t = re.search(r'touch ([-\d.e]+),([-\d.e]+) view ([-\d.e]+),([-\d.e]+)', tline or '')
            if not t:
                fail(what, 'the touch listener got nothing')
                continue
            loc, in_view = (float(t.group(1)), float(t.group(2))), (float(t.group(3)), float(t.group(4)))
            if max(abs(loc[0] - got[0]), abs(loc[1] - got[1])) > 0.02:
                fail(what, f'the touch arrives at {loc}, the mouse at {got}')
            if max(abs(in_view[0] - loc[0]), abs(in_view[1] - (win['height'] - loc[1]))) > 0.02:
                fail(what, f'the touch\'s location in view {in_view} is not {loc} from the top of {win}')
    # The table: its rows inside its frame, the frame showing on every side
    # (half of its 6 points at least), whatever the window's scale.
    rows, frame_box = (found.get(n, {}).get('box') for n in ('rows', 'frame'))
    if not rows or not frame_box:
        fail(what, f'the table is not drawn (rows {rows}, frame {frame_box})')
        continue
    margins = (rows[0] - frame_box[0], rows[1] - frame_box[1], frame_box[2] - rows[2], frame_box[3] - rows[3])
    least = 3 / units_per_px - 1
    print(f'  table: rows drawn over {rows}, its frame over {frame_box} (margins {margins})')
    if min(margins) < least:
        fail(what, f'the table draws its rows over {rows}, past its view (its frame is {frame_box}; '
                   f'margins {margins}, at least {least:.1f} expected)')
    centre = (int((frame_box[0] + frame_box[2] + 1) / 2 + 0.5), int((frame_box[1] + frame_box[3] + 1) / 2 + 0.5))
    wheel(what, launch, centre, 5, (state['table']['x'], state['table']['y']), tolerance, True)
    sq_at = tuple(int(v + 0.5) for v in found['square']['centre'])
    wheel(what, launch, sq_at, 4, (state['square']['x'], state['square']['y']), tolerance, False)
report_and_exit()
