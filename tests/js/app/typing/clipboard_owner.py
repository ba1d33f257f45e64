# Takes the clipboard and hands its text over as an incremental transfer
# (INCR), the way a program holding a large selection does:
#   clipboard_owner.py drip TEXT SECONDS  one byte of TEXT every SECONDS, as a
#                                         program too busy to answer faster;
#   clipboard_owner.py trickle TEXT      one byte of TEXT a step (see
#                                         --frames), and then never the end
#                                         of the transfer (a program that
#                                         stalls halfway);
#   clipboard_owner.py big BYTES [PIECE [CLAIM]]
#                                         BYTES bytes of words ending "END",
#                                         in pieces of PIECE bytes (256 KiB by
#                                         default), each as soon as asked,
#                                         saying it has CLAIM bytes (BYTES by
#                                         default); PIECE 0: all at once, no
#                                         incremental transfer.
#   clipboard_owner.py latin1 TEXT [TIMES]
#                                         TEXT (TIMES times over) in Latin-1,
#                                         at once, and only as STRING (as an
#                                         old program that knows no
#                                         UTF8_STRING);
#   clipboard_owner.py refuse            answers every request, and refuses
#                                         it (a program whose selection is
#                                         no text);
#   clipboard_owner.py silent [SECONDS]  never answers a request (a program
#                                         that hangs while it owns the
#                                         clipboard), and lets go after
#                                         SECONDS (60 by default).
# With --frames LOG N first, the owner paces itself by the game's frames,
# which the game's log LOG tells (a line "typing: frame K" a frame; a line
# "typing: ready" a start): in drip, trickle and big, its answer to a request
# waits until the game has turned N frames after the one it asked in, and so does,
# in a transfer in pieces, the second piece (trickle: every piece) after the
# first was taken; with --frames-each LOG N, every piece after the one
# before was taken. A game that waits on the owner within a frame never gets
# what it waits for: the owner holds it until the game turns frames again.
# Asked for anything else (but UTF8_STRING in the other modes), it refuses. Prints "owner" once it
# owns the clipboard, then one line a piece handed over ("piece N of M"),
# "asked" for each request, and "taken N of M bytes (written in game G)"
# for each piece the requestor takes (G counts the game's starts, as its log
# tells them when the piece was written; 0 without --frames); lets go after
# a minute (or once killed). A requestor that goes away mid-transfer (its
# window destroyed) is left, with the line "gone after B bytes taken, F
# frames after the request, holding: WHAT" (F is 0 without --frames; WHAT
# is "nothing", "the answer" or "piece K").
import ctypes, select, sys, time

x = ctypes.CDLL("libX11.so.6")
Display_p = ctypes.c_void_p
ulong = ctypes.c_ulong


class SelectionRequest(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ulong), ("send_event", ctypes.c_int), ("display", Display_p),
                ("owner", ulong), ("requestor", ulong), ("selection", ulong), ("target", ulong),
                ("property", ulong), ("time", ulong)]


class SelectionNotify(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ulong), ("send_event", ctypes.c_int), ("display", Display_p),
                ("requestor", ulong), ("selection", ulong), ("target", ulong), ("property", ulong),
                ("time", ulong)]


class PropertyEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ulong), ("send_event", ctypes.c_int), ("display", Display_p),
                ("window", ulong), ("atom", ulong), ("time", ulong), ("state", ctypes.c_int)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("request", SelectionRequest), ("notify", SelectionNotify),
                ("property", PropertyEvent), ("pad", ctypes.c_long * 24)]


SelectionRequestType, SelectionNotifyType, PropertyNotifyType, DestroyNotifyType = 30, 31, 28, 17
StructureNotifyMask = 1 << 17
PropertyDelete = 1
PropertyChangeMask = 1 << 22
PropModeReplace = 0
XA_ATOM = 4

x.XOpenDisplay.restype = Display_p
x.XOpenDisplay.argtypes = [ctypes.c_char_p]
x.XDefaultRootWindow.restype = ulong
x.XDefaultRootWindow.argtypes = [Display_p]
x.XCreateSimpleWindow.restype = ulong
x.XCreateSimpleWindow.argtypes = [Display_p, ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                  ctypes.c_uint, ulong, ulong]
x.XInternAtom.restype = ulong
x.XInternAtom.argtypes = [Display_p, ctypes.c_char_p, ctypes.c_int]
x.XSetSelectionOwner.argtypes = [Display_p, ulong, ulong, ulong]
x.XGetSelectionOwner.restype = ulong
x.XGetSelectionOwner.argtypes = [Display_p, ulong]
x.XFlush.argtypes = [Display_p]
x.XSync.argtypes = [Display_p, ctypes.c_int]
x.XPending.argtypes = [Display_p]
x.XNextEvent.argtypes = [Display_p, ctypes.POINTER(XEvent)]
x.XConnectionNumber.argtypes = [Display_p]
x.XSelectInput.argtypes = [Display_p, ulong, ctypes.c_long]
x.XChangeProperty.argtypes = [Display_p, ulong, ulong, ulong, ctypes.c_int, ctypes.c_int, ctypes.c_void_p,
                              ctypes.c_int]
x.XSendEvent.argtypes = [Display_p, ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(XEvent)]
ErrorHandler = ctypes.CFUNCTYPE(ctypes.c_int, Display_p, ctypes.c_void_p)
x.XSetErrorHandler.argtypes = [ErrorHandler]

args = sys.argv[1:]
frames_log, hold_frames, hold_each = None, 0, False
if args[:1] in (["--frames"], ["--frames-each"]):
    frames_log, hold_frames, hold_each = args[1], int(args[2]), args[0] == "--frames-each"
    args = args[3:]


class GameLog:
    """The frames and starts of the game so far, read from its log as it grows."""

    def __init__(self, path):
        self.file = open(path, "rb") if path else None
        self.rest = b""
        self.frames = 0
        self.starts = 0

    def read(self):
        if not self.file:
            return
        lines = (self.rest + self.file.read()).split(b"\n")
        self.rest = lines.pop()
        for line in lines:
            if line.startswith(b"typing: frame "):
                self.frames += 1
            elif line == b"typing: ready":
                self.starts += 1


game = GameLog(frames_log)
mode = args[0]
XA_STRING = 31
if mode == "latin1":
    data = args[1].encode("latin-1") * (int(args[2]) if len(args) > 2 else 1)
    piece = 0
    claim = len(data)
    interval = 0
elif mode in ("silent", "refuse"):
    data, piece, claim, interval = b"", 0, 0, 0
elif mode in ("drip", "trickle"):
    data = args[1].encode()
    interval = float(args[2]) if mode == "drip" else 0
    piece = 1
    claim = len(data)
else:
    size = int(args[1])
    piece = int(args[2]) if len(args) > 2 else 256 * 1024
    claim = int(args[3]) if len(args) > 3 else size
    words = (b"word " * (size // 5 + 1))[:size - 3] + b"END"
    data = words
    interval = 0
paced = frames_log is not None and mode in ("drip", "trickle", "big")

d = x.XOpenDisplay(None)
if not d:
    sys.exit("no display")
# Writes to a requestor that went away fail; they are no news here.
ignore_errors = ErrorHandler(lambda display, error: 0)
x.XSetErrorHandler(ignore_errors)
w = x.XCreateSimpleWindow(d, x.XDefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0)
clipboard = x.XInternAtom(d, b"CLIPBOARD", 0)
utf8 = x.XInternAtom(d, b"UTF8_STRING", 0)
incr = x.XInternAtom(d, b"INCR", 0)
x.XSetSelectionOwner(d, clipboard, w, 0)
x.XFlush(d)
if x.XGetSelectionOwner(d, clipboard) != w:
    sys.exit("could not take the clipboard")
print("owner", flush=True)
if mode == "silent":
    # No event is ever read: requests for the clipboard go unanswered.
    time.sleep(float(args[1]) if len(args) > 1 else 60)
    sys.exit(0)

pieces = [data[i:i + piece] for i in range(0, len(data), piece or len(data) or 1)] + [b""]


class Transfer:
    """A request being answered: its answer held, or its pieces under way."""

    def __init__(self, request):
        self.request = request    # the SelectionRequest, until answered
        self.prop = request.property
        self.index = 0            # the next piece to write
        self.due = 0.0            # when it may be written (drip)
        self.due_frame = 0        # the game's frame it waits for (--frames)
        self.deleted = False      # the requestor took what was written
        self.taken = 0            # bytes the requestor took
        self.written_in = 0       # the game's start count when the last piece was written
        self.asked_frame = game.frames


def held(t):
    """Whether the next step of transfer T waits for the game's frames."""
    if not paced:
        return False
    if t.request is not None:
        return True
    if mode == "trickle" or hold_each:
        return True
    return t.index == 1


def hold(t):
    # The frame under way (not told yet) is not one of the N.
    t.due_frame = game.frames + 1 + hold_frames if held(t) else 0


def holding(t):
    if t.request is not None:
        return "the answer"
    if mode == "trickle" and t.index == len(pieces) - 1:
        return "the end"
    return f"piece {t.index + 1}" if t.deleted else "nothing"


def answer(t):
    r = t.request
    t.request = None
    notify = XEvent()
    notify.notify.type = SelectionNotifyType
    notify.notify.requestor = r.requestor
    notify.notify.selection = r.selection
    notify.notify.target = r.target
    notify.notify.time = r.time
    notify.notify.property = 0
    offered = XA_STRING if mode == "latin1" else utf8
    done = True
    if r.target != offered or mode == "refuse":
        pass
    elif r.property and piece == 0:
        buf = ctypes.create_string_buffer(data, len(data))
        x.XChangeProperty(d, r.requestor, r.property, offered, 8, PropModeReplace, buf, len(data))
        notify.notify.property = r.property
        print("piece 1 of 1", flush=True)
    elif r.property:
        x.XSelectInput(d, r.requestor, PropertyChangeMask | StructureNotifyMask)
        size_buf = (ctypes.c_long * 1)(claim)
        x.XChangeProperty(d, r.requestor, r.property, incr, 32, PropModeReplace, size_buf, 1)
        notify.notify.property = r.property
        done = False
    x.XSendEvent(d, r.requestor, 0, 0, ctypes.byref(notify))
    x.XFlush(d)
    return done


# Transfers under way, by requestor window.
transfers = {}
end = time.time() + 60
while time.time() < end:
    now = time.time()
    game.read()
    for requestor, t in list(transfers.items()):
        if t.due_frame > game.frames:
            continue
        if t.request is not None:
            if answer(t):
                del transfers[requestor]
            continue
        if not t.deleted or now < t.due:
            continue
        if mode == "trickle" and t.index == len(pieces) - 1:
            continue  # the end of the transfer, held for good
        chunk = pieces[t.index]
        buf = ctypes.create_string_buffer(chunk, len(chunk))
        x.XChangeProperty(d, requestor, t.prop, utf8, 8, PropModeReplace, buf, len(chunk))
        x.XFlush(d)
        print(f"piece {t.index + 1} of {len(pieces)}", flush=True)
        t.written_in = game.starts
        if t.index + 1 == len(pieces):
            del transfers[requestor]
        else:
            t.index += 1
            t.deleted = False
    if not x.XPending(d):
        waits = [t.due - now for t in transfers.values() if t.deleted and t.due > now]
        timeout = max(0.0, min(waits)) if waits else 0.1
        # A transfer held for the game's frames looks at its log often.
        if any(t.due_frame > game.frames for t in transfers.values()):
            timeout = min(timeout, 0.01)
        select.select([x.XConnectionNumber(d)], [], [], min(timeout, 0.1))
        continue
    event = XEvent()
    x.XNextEvent(d, ctypes.byref(event))
    if event.type == SelectionRequestType:
        print("asked", flush=True)
        t = Transfer(event.request)
        # A requestor that goes away while the answer is held is told of.
        if paced:
            x.XSelectInput(d, t.request.requestor, PropertyChangeMask | StructureNotifyMask)
        transfers[t.request.requestor] = t
        hold(t)
    elif event.type == DestroyNotifyType:
        # The requestor's window went away: it gave the transfer up.
        t = transfers.pop(event.property.window, None)
        if t:
            game.read()
            print(f"gone after {t.taken} bytes taken, {game.frames - t.asked_frame} frames after the request, "
                  f"holding: {holding(t)}", flush=True)
    elif event.type == PropertyNotifyType:
        p = event.property
        t = transfers.get(p.window)
        if t and t.request is None and p.atom == t.prop and p.state == PropertyDelete:
            # The requestor took what was written last: the next piece is
            # due now, or after the drip's pause, or the game's frames.
            if t.index > 0:
                t.taken += len(pieces[t.index - 1])
                print(f"taken {t.taken} of {len(data)} bytes (written in game {t.written_in})", flush=True)
            t.deleted = True
            t.due = time.time() + interval if t.index > 0 else time.time()
            game.read()
            hold(t)
