#!/usr/bin/env python3
"""A new client of a crowded shared port: how long it takes to be admitted and answered while
70 other connections hold the port, on the rigctl port (--share) and on the XML-RPC port
(--share-xmlrpc) of the program running its built-in radio in a terminal of its own (tmux,
80x25). The crowds: none (the floor), 70 idle connections (connected, nothing sent), and 70
connections that dribble a request a byte a second. For each, every round opens a new client
and times, in the client, from the start of its connect() to the whole answer of one read
(rigctl "f", rig.get_vfo); a dribbling crowd is made anew before each round, so that the round
falls in the seconds before the program cuts it. Prints the rounds' p50 and the slowest. Figures
only; not part of the test run.

Run after building the dev (or release) preset:
  bench/crowded_ports_bench.py [--quorvan build/dev/src/quorvan] [--rounds 20]
"""

import argparse
import os
import shlex
import socket
import statistics
import subprocess
import sys
import threading
import time

CROWD = 70
ROUND_GAP = 0.2  # seconds between rounds

BODY = (b'<?xml version="1.0"?><methodCall><methodName>rig.get_vfo</methodName>'
        b'</methodCall>')
CALL = (b"POST /RPC2 HTTP/1.1\r\nContent-Type: text/xml\r\nContent-length: %d\r\n\r\n"
        % len(BODY)) + BODY
PORTS = {
    # name: (option, request, how its answer ends, a request to dribble)
    "rigctl": ("--share", b"f\n", b"\n", b"\\get_vfo_info VFOB\n"),
    "xmlrpc": ("--share-xmlrpc", CALL, b"</methodResponse>\r\n", CALL),
}


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Quorvan:
    """The program with its built-in radio in a tmux terminal of its own, both ports open."""

    def __init__(self, binary):
        self.ports = {}
        for name in PORTS:
            port = free_port()
            while port in self.ports.values():
                port = free_port()
            self.ports[name] = port
        self.socket = "quorvan-crowd-%d" % os.getpid()
        options = " ".join("%s %d" % (PORTS[name][0], port) for name, port in self.ports.items())
        command = "env TERM=tmux-256color LC_ALL=C.UTF-8 XDG_CONFIG_HOME=/nonexistent %s " \
                  "--simulator %s" % (shlex.quote(binary), options)
        self._tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-s", "main",
                   command)
        self._until(lambda: "Which Comport" in self._screen(), "the port question")
        self._tmux("send-keys", "-t", "main", "1")
        self._until(lambda: "14.195.00" in self._screen(), "the radio's frequency")

    def _tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, *args], capture_output=True, text=True,
                              timeout=30).stdout

    def _screen(self):
        return self._tmux("capture-pane", "-p", "-t", "main")

    @staticmethod
    def _until(ready, what, deadline=20):
        end = time.monotonic() + deadline
        while time.monotonic() < end:
            if ready():
                return
            time.sleep(0.1)
        raise RuntimeError("no " + what)

    def close(self):
        self._tmux("kill-server")


def admitted_and_answered(port, request, answer_end):
    """Seconds from connect() to the whole answer, or None when the port shut the client out."""
    start = time.monotonic()
    try:
        with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
            s.sendall(request)
            got = b""
            while not got.endswith(answer_end):
                data = s.recv(65536)
                if not data:
                    return None
                got += data
    except OSError:  # closed at once (reset), or no answer within the time-out
        return None
    return time.monotonic() - start


class Crowd:
    """CROWD connections to the port: idle, or sending a request a byte a second."""

    def __init__(self, port, dribbled=None):
        self.sockets = [socket.create_connection(("127.0.0.1", port)) for _ in range(CROWD)]
        self.stop = threading.Event()
        self.thread = None
        if dribbled is not None:
            self.thread = threading.Thread(target=self._dribble, args=(dribbled,), daemon=True)
            self.thread.start()
            time.sleep(2.0)  # well into the dribbling, well before the cut

    def _dribble(self, request):
        for i in range(len(request)):
            for s in self.sockets:
                try:
                    s.send(request[i:i + 1])
                except OSError:
                    pass
            if self.stop.wait(1.0):
                return

    def close(self):
        self.stop.set()
        if self.thread:
            self.thread.join()
        for s in self.sockets:
            s.close()


def measure(quorvan, name, crowd_kind, rounds):
    port = quorvan.ports[name]
    _, request, answer_end, dribbled = PORTS[name]
    times = []
    shut_out = 0
    crowd = Crowd(port) if crowd_kind == "idle" else None
    try:
        for _ in range(rounds):
            if crowd_kind == "dribbling":
                crowd = Crowd(port, dribbled)
            took = admitted_and_answered(port, request, answer_end)
            if took is None:
                shut_out += 1
            else:
                times.append(took)
            if crowd_kind == "dribbling":
                crowd.close()
                crowd = None
            time.sleep(ROUND_GAP)
    finally:
        if crowd:
            crowd.close()
    return times, shut_out


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quorvan", default=os.path.join(os.path.dirname(__file__), "..",
                                                         "build", "dev", "src", "quorvan"))
    parser.add_argument("--rounds", type=int, default=20)
    args = parser.parse_args()
    quorvan = Quorvan(os.path.abspath(args.quorvan))
    try:
        print("%-8s %-10s %7s %10s %10s %9s" % ("port", "crowd", "rounds", "p50 ms", "max ms",
                                                "shut out"))
        for name in PORTS:
            for kind in ("none", "idle", "dribbling"):
                times, shut_out = measure(quorvan, name, kind, args.rounds)
                p50 = statistics.median(times) * 1000 if times else float("nan")
                worst = max(times) * 1000 if times else float("nan")
                print("%-8s %-10s %7d %10.2f %10.2f %9d" % (name, kind, len(times) + shut_out,
                                                            p50, worst, shut_out))
                sys.stdout.flush()
    finally:
        quorvan.close()
    return 0


if __name__ == "__main__":
    sys.exit(main())
