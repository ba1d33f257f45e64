# on_terminal.py OUT PROGRAM ARGS...: runs PROGRAM on a terminal of its own, as
# a shell started in a terminal window runs its foreground job: a
# pseudo-terminal whose controlling process the program is (its session's
# leader), its standard input, output and error. What it writes there is
# copied to OUT. SIGUSR1 closes the terminal (the terminal window closed:
# the system hangs the program up with SIGHUP, and what it writes after
# that goes nowhere). Ends when the program has, with its exit status (128
# and the signal's number when a signal killed it, as a shell gives it).
import os
import pty
import select
import signal
import sys

out_path, program = sys.argv[1], sys.argv[2:]
pid, master = pty.fork()
if pid == 0:
    try:
        os.execv(program[0], program)
    finally:
        os._exit(127)

hang_up = False


def on_usr1(signo, frame):
    global hang_up
    hang_up = True


signal.signal(signal.SIGUSR1, on_usr1)
with open(out_path, 'wb') as out:
    while master is not None:
        if hang_up:
            os.close(master)
            master = None
            break
        try:
            ready, _, _ = select.select([master], [], [], 0.05)
        except InterruptedError:
            continue
        if not ready:
            continue
        try:
            data = os.read(master, 65536)
        except OSError:  # the program closed its side (it ended)
            data = b''
        if not data:
            break
        out.write(data)
        out.flush()
_, status = os.waitpid(pid, 0)
if master is not None:
    os.close(master)
sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
