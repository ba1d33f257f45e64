# Takes the clipboard and hands its text over as an incremental transfer
# (INCR), the way a program holding a large selection does:
#   clipboard_owner.py drip TEXT SECONDS  one byte of TEXT every SECONDS, as a
#                                         program too busy to answer faster;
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
# Asked for anything else (but UTF8_STRING in the other modes), it refuses. Prints "owner" once it
# owns the clipboard, then one line a piece handed over ("piece N of M") and
# "asked" for each request; lets go after a minute (or once killed). A
# requestor that goes away mid-transfer (its window destroyed) is left, with
# the line "gone S s after the request".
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

mode = sys.argv[1]
XA_STRING = 31
if mode == "latin1":
    data = sys.argv[2].encode("latin-1") * (int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    piece = 0
    claim = len(data)
    interval = 0
elif mode in ("silent", "refuse"):
    data, piece, claim, interval = b"", 0, 0, 0
elif mode == "drip":
    data = sys.argv[2].encode()
    interval = float(sys.argv[3])
    piece = 1
    claim = len(data)
else:
    size = int(sys.argv[2])
    piece = int(sys.argv[3]) if len(sys.argv) > 3 else 256 * 1024
    claim = int(sys.argv[4]) if len(sys.argv) > 4 else size
    words = (b"word " * (size // 5 + 1))[:size - 3] + b"END"
    data = words
    interval = 0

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
    time.sleep(float(sys.argv[2]) if len(sys.argv) > 2 else 60)
    sys.exit(0)

pieces = [data[i:i + piece] for i in range(0, len(data), piece or len(data) or 1)] + [b""]
# Transfers under way: requestor window -> (property, next piece, when due).
transfers = {}
asked_at = 0.0
end = time.time() + 60
while time.time() < end:
    now = time.time()
    for requestor, (prop, index, due, deleted) in list(transfers.items()):
        if not deleted or now < due:
            continue
        chunk = pieces[index]
        buf = ctypes.create_string_buffer(chunk, len(chunk))
        x.XChangeProperty(d, requestor, prop, utf8, 8, PropModeReplace, buf, len(chunk))
        x.XFlush(d)
        print(f"piece {index + 1} of {len(pieces)}", flush=True)
        if index + 1 == len(pieces):
            del transfers[requestor]
        else:
            transfers[requestor] = (prop, index + 1, 0, False)
    if not x.XPending(d):
        waits = [t[2] - now for t in transfers.values() if t[3]]
        timeout = max(0.0, min(waits)) if waits else 0.1
        select.select([x.XConnectionNumber(d)], [], [], min(timeout, 0.1))
        continue
    event = XEvent()
    x.XNextEvent(d, ctypes.byref(event))
    if event.type == SelectionRequestType:
        r = event.request
        print("asked", flush=True)
        answer = XEvent()
        answer.notify.type = SelectionNotifyType
        answer.notify.requestor = r.requestor
        answer.notify.selection = r.selection
        answer.notify.target = r.target
        answer.notify.time = r.time
        answer.notify.property = 0
        offered = XA_STRING if mode == "latin1" else utf8
        if r.target != offered or mode == "refuse":
            pass
        elif r.property and piece == 0:
            buf = ctypes.create_string_buffer(data, len(data))
            x.XChangeProperty(d, r.requestor, r.property, offered, 8, PropModeReplace, buf, len(data))
            answer.notify.property = r.property
            print("piece 1 of 1", flush=True)
        elif r.property:
            x.XSelectInput(d, r.requestor, PropertyChangeMask | StructureNotifyMask)
            asked_at = time.time()
            size_buf = (ctypes.c_long * 1)(claim)
            x.XChangeProperty(d, r.requestor, r.property, incr, 32, PropModeReplace, size_buf, 1)
            answer.notify.property = r.property
            transfers[r.requestor] = (r.property, 0, 0, False)
        x.XSendEvent(d, r.requestor, 0, 0, ctypes.byref(answer))
        x.XFlush(d)
    elif event.type == DestroyNotifyType:
        # The requestor's window went away: it gave the transfer up.
        if event.property.window in transfers:
            del transfers[event.property.window]
            print(f"gone {time.time() - asked_at:.2f} s after the request", flush=True)
    elif event.type == PropertyNotifyType:
        p = event.property
        t = transfers.get(p.window)
        if t and p.atom == t[0] and p.state == PropertyDelete:
            # The requestor took the last piece: the next one is due now,
            # or after the drip's pause.
            transfers[p.window] = (t[0], t[1], time.time() + interval if t[1] > 0 else time.time(), True)
