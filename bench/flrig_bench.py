#!/usr/bin/env python3
"""flrig's XML-RPC under load: 1, 8 and 16 clients, each on its own kept-alive connection,
calling rig.get_vfo five times a second (fldigi polls about four times a second), against
QUORVAN's port (the panel running in a terminal of its own) and against flrig itself (under
Xvfb), each on a simulated TS-450S of its own that paces its answers at 4800 baud, behind a
tap that counts the serial line's bytes, and against a floor: a server that answers every call
at once with a fixed text (what the clients, Python and the kernel cost). Prints for each the round trips' p50 and p99 (from
the request's sending to the whole answer read, in the client, a process each, Python's own
time included),
the number of round trips measured, and the serial line's bytes per second both ways, beside
the same program's line without clients. Figures only; not part of the test run.

Run after building the dev (or release) preset:
  bench/flrig_bench.py [--quorvan build/dev/src/quorvan] [--sim build/dev/src/ts450-sim]
                       [--seconds 10] [--clients 1,8,16] [--only floor|quorvan|flrig]
"""

import argparse
import multiprocessing
import os
import socket
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "flrig"))
import flrig_peer as peer  # noqa: E402
from compare_with_flrig import Quorvan  # noqa: E402

POLL_EVERY = 0.2  # seconds between one client's calls

BODY = (b'<?xml version="1.0"?>\r\n<methodCall><methodName>rig.get_vfo</methodName>\r\n'
        b'</methodCall>\r\n')
REQUEST = (b"POST /RPC2 HTTP/1.1\r\nUser-Agent: XMLRPC++ 0.8\r\nHost: 127.0.0.1\r\n"
           b"Content-Type: text/xml\r\nContent-length: %d\r\n\r\n" % len(BODY)) + BODY


def round_trip(sock, buffer):
    """One call on the connection; the answer's bytes are read whole (by its Content-length)."""
    sock.sendall(REQUEST)
    while True:
        end = buffer.find(b"\r\n\r\n")
        if end >= 0:
            header = buffer[:end].lower()
            at = header.find(b"content-length:")
            length = int(header[at + 15:].split(b"\r\n", 1)[0])
            if len(buffer) >= end + 4 + length:
                return buffer[end + 4 + length:]
        data = sock.recv(65536)
        if not data:
            raise ConnectionError("the server closed the connection")
        buffer += data


def client(port, until, results):
    """One client in a process of its own (so that the clients do not share one interpreter's
    lock): its round trips in seconds, or the error that stopped it, put on results."""
    times = []
    try:
        sock = socket.create_connection(("127.0.0.1", port))
        sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        buffer = b""
        next_call = time.monotonic()
        while time.monotonic() < until:
            started = time.perf_counter()
            buffer = round_trip(sock, buffer)
            times.append(time.perf_counter() - started)
            next_call += POLL_EVERY
            time.sleep(max(0.0, next_call - time.monotonic()))
        sock.close()
        results.put(("times", times))
    except OSError as error:
        results.put(("error", str(error)))


ANSWER_BODY = (b'<?xml version="1.0"?>\r\n<methodResponse><params><param>\r\n\t<value>14195000'
               b'</value>\r\n</param></params></methodResponse>\r\n')
ANSWER = (b"HTTP/1.1 200 OK\r\nServer: floor\r\nContent-Type: text/xml\r\nContent-length: %d\r\n\r\n"
          % len(ANSWER_BODY)) + ANSWER_BODY


def floor_server(listener):
    """The floor: answers every call at once with a fixed answer, one select() loop."""
    import select
    clients = {}
    while True:
        ready, _, _ = select.select([listener, *clients], [], [])
        for sock in ready:
            if sock is listener:
                conn, _ = listener.accept()
                conn.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
                clients[conn] = b""
                continue
            data = sock.recv(65536)
            if not data:
                del clients[sock]
                sock.close()
                continue
            buffer = clients[sock] + data
            while b"</methodCall>" in buffer:
                buffer = buffer[buffer.index(b"</methodCall>") + 13:].lstrip(b"\r\n")
                sock.sendall(ANSWER)
            clients[sock] = buffer


class Floor:
    """The floor server in a process of its own; the radio's device is not used."""

    def __init__(self, _device):
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.bind(("127.0.0.1", 0))
        listener.listen(64)
        self.port = listener.getsockname()[1]
        self._process = multiprocessing.Process(target=floor_server, args=(listener,), daemon=True)
        self._process.start()
        listener.close()

    def close(self):
        self._process.terminate()
        self._process.join()


def percentile(values, p):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(len(ordered) * p))]


def measure(port, tap, clients, seconds):
    """Round trips of the clients over the time, and the line's bytes per second meanwhile."""
    mark = tap.log.mark()
    started = time.monotonic()
    until = started + seconds
    times, errors = [], []
    results = multiprocessing.Queue()
    processes = [multiprocessing.Process(target=client, args=(port, until, results))
                 for _ in range(clients)]
    for p in processes:
        p.start()
    if not processes:
        time.sleep(seconds)
    for _ in processes:
        kind, value = results.get()
        (times.extend if kind == "times" else errors.append)(value)
    for p in processes:
        p.join()
    elapsed = time.monotonic() - started
    line = len(tap.log.since(mark)) / elapsed
    return times, errors, line


def run(name, start, args):
    tap = peer.RadioTap(extra_args=("--pace",))
    try:
        server = start(tap.device)
        try:
            time.sleep(2)  # past the opening reads
            _, _, idle = measure(server.port, tap, 0, args.seconds)
            print("%-8s no clients: serial line %6.0f B/s" % (name, idle))
            for clients in args.clients:
                times, errors, line = measure(server.port, tap, clients, args.seconds)
                if errors or not times:
                    print("%-8s %2d clients: failed (%s)" % (name, clients,
                                                              errors[0] if errors else "no answer"))
                    continue
                print("%-8s %2d clients: p50 %7.3f ms  p99 %7.3f ms  (%5d round trips)  "
                      "serial line %6.0f B/s" % (name, clients, percentile(times, 0.5) * 1e3,
                                                 percentile(times, 0.99) * 1e3, len(times), line))
        finally:
            server.close()
    finally:
        tap.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--quorvan", default=os.path.join(peer.SOURCE_ROOT, "build/dev/src/quorvan"))
    parser.add_argument("--sim")
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--clients", default="1,8,16")
    parser.add_argument("--only", choices=("floor", "quorvan", "flrig"))
    args = parser.parse_args()
    args.clients = [int(n) for n in args.clients.split(",")]
    if args.sim:
        os.environ["TS450_SIM"] = args.sim
    if args.only in (None, "floor"):
        run("floor", Floor, args)
    if args.only in (None, "quorvan"):
        run("QUORVAN", lambda device: Quorvan(args.quorvan, device), args)
    if args.only in (None, "flrig"):
        missing = peer.missing_peers()
        if missing:
            print("flrig: skipped, needs " + ", ".join(missing))
        else:
            run("flrig", lambda device: peer.Flrig(device), args)
    return 0


if __name__ == "__main__":
    sys.exit(main())
