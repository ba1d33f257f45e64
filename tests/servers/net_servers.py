"""Starts and stops the peers of the network tests as one background group.

  net_servers.py start --dir DIR --node-root NODE_ROOT
      starts the HTTP server, the WebSocket echo server, the socket.io
      server and the holding HTTP server (hold_server.py: endless streams
      and requests never answered) on free loopback ports, writes
      DIR/ports.json {"http": n, "https": n, "ws": n, "wss": n, "sio": n,
      "hold": n, "refused": n, "closing": n} and returns once they listen
      ("wss": the WebSocket peers over TLS, for the name localhost; "https":
      the HTTP server over TLS, for the names localhost and
      xn--bcher-kva.test; both certified by tls/ca.crt). "refused" is a
      loopback port nobody listens on; "closing" one that closes every
      connection at once, sending nothing.
  net_servers.py stop --dir DIR
      stops them.
NODE_ROOT is the folder whose node_modules holds "ws" and "socket.io".
The group stops by itself after 30 minutes.
"""
import argparse
import json
import os
import signal
import socket
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MAX_LIFETIME = 30 * 60


def free_port():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


def read_port(proc, what, deadline, tag="PORT "):
    while time.time() < deadline:
        line = proc.stdout.readline()
        if not line:
            raise RuntimeError("%s exited before listening" % what)
        line = line.decode("utf-8", "replace").strip()
        if line.startswith(tag):
            return int(line[len(tag):])
    raise RuntimeError("%s did not start in time" % what)


def start_closing():
    """Listens on a free loopback port and closes every connection at once;
    returns the port."""
    import threading

    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(128)

    def serve():
        while True:
            try:
                conn, _ = listener.accept()
            except OSError:
                return
            conn.close()

    threading.Thread(target=serve, daemon=True).start()
    return listener.getsockname()[1]


def run(args):
    """The group itself (runs detached)."""
    sys.path.insert(0, HERE)
    import http_server

    env = dict(os.environ)
    env["NODE_PATH"] = os.path.join(args.node_root, "node_modules")
    children = []
    stopping = []

    def stop(*_):
        stopping.append(True)

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    try:
        srv = http_server.start()
        deadline = time.time() + 60
        ports = {"http": srv.server_port, "https": http_server.start_tls().server_port}
        # The holding server runs in a process of its own: its endless
        # streams would take the HTTP server's time in this one.
        for name, command in (("ws", ["node", os.path.join(HERE, "ws_echo_server.js")]),
                              ("sio", ["node", os.path.join(HERE, "sio_server.js")]),
                              ("hold", [sys.executable, os.path.join(HERE, "hold_server.py")])):
            proc = subprocess.Popen(command, stdin=subprocess.PIPE,
                                    stdout=subprocess.PIPE, env=env, cwd=args.node_root)
            children.append(proc)
            ports[name] = read_port(proc, command[-1], deadline)
            if name == "ws":
                ports["wss"] = read_port(proc, command[-1], deadline, "TLSPORT ")
        ports["refused"] = free_port()
        ports["closing"] = start_closing()
        tmp = os.path.join(args.dir, "ports.json.tmp")
        with open(tmp, "w") as f:
            json.dump(ports, f)
        os.replace(tmp, os.path.join(args.dir, "ports.json"))
        started = time.time()
        while not stopping and time.time() - started < MAX_LIFETIME:
            if any(p.poll() is not None for p in children):
                break
            time.sleep(0.2)
    except Exception as e:  # reported through the missing ports file
        with open(os.path.join(args.dir, "error.txt"), "w") as f:
            f.write(str(e))
    finally:
        for p in children:
            try:
                p.stdin.close()
                p.terminate()
                p.wait(timeout=5)
            except Exception:
                p.kill()
        for name in ("ports.json", "pid"):
            try:
                os.remove(os.path.join(args.dir, name))
            except OSError:
                pass


def start(args):
    os.makedirs(args.dir, exist_ok=True)
    stop(args)
    for name in ("ports.json", "error.txt"):
        try:
            os.remove(os.path.join(args.dir, name))
        except OSError:
            pass
    log = open(os.path.join(args.dir, "servers.log"), "ab")
    proc = subprocess.Popen([sys.executable, os.path.abspath(__file__), "run", "--dir", args.dir,
                             "--node-root", args.node_root],
                            stdin=subprocess.DEVNULL, stdout=log, stderr=log, start_new_session=True)
    with open(os.path.join(args.dir, "pid"), "w") as f:
        f.write(str(proc.pid))
    deadline = time.time() + 60
    ports_file = os.path.join(args.dir, "ports.json")
    while time.time() < deadline:
        if os.path.exists(ports_file):
            print(open(ports_file).read())
            return 0
        if proc.poll() is not None:
            break
        time.sleep(0.1)
    err = os.path.join(args.dir, "error.txt")
    sys.stderr.write("test servers did not start: %s\n" % (open(err).read() if os.path.exists(err) else "?"))
    return 1


def stop(args):
    pid_file = os.path.join(args.dir, "pid")
    try:
        pid = int(open(pid_file).read())
    except (OSError, ValueError):
        return 0
    try:
        os.kill(pid, signal.SIGTERM)
        for _ in range(100):
            os.kill(pid, 0)
            time.sleep(0.1)
    except OSError:
        pass
    try:
        os.remove(pid_file)
    except OSError:
        pass
    return 0


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("command", choices=["start", "stop", "run"])
    ap.add_argument("--dir", required=True)
    ap.add_argument("--node-root", default="")
    args = ap.parse_args()
    args.dir = os.path.abspath(args.dir)
    return {"start": start, "stop": stop, "run": run}[args.command](args) or 0


if __name__ == "__main__":
    sys.exit(main())
