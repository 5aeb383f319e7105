"""The peers of the flrig tests: the simulated radio with a tap that logs its serial traffic,
flrig itself under Xvfb with a settings folder of its own, a TCP proxy that logs what clients
and servers say, and the splitting of a logged byte stream into HTTP messages.

Used by record_flrig.py (which writes the recordings under recorded/) and by
compare_with_flrig.py (the side-by-side test). Nothing here builds or changes flrig; it is run
as Debian installs it. Only the Python standard library is used.
"""

import contextlib
import os
import pty
import re
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import threading
import time
import tty
import xmlrpc.client

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE_ROOT = os.path.dirname(os.path.dirname(HERE))

# How long a peer may take to come up on a loaded machine.
START_DEADLINE = 90.0


def wait_until(condition, deadline, what):
    """Polls condition() until it is true or the deadline (seconds from now) passes."""
    end = time.monotonic() + deadline
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise TimeoutError("gave up waiting for " + what)
        time.sleep(0.05)


def free_port():
    with contextlib.closing(socket.socket(socket.AF_INET, socket.SOCK_STREAM)) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def find_sim():
    """The simulator binary: $TS450_SIM, or the dev build's."""
    path = os.environ.get("TS450_SIM") or os.path.join(SOURCE_ROOT, "build/dev/src/ts450-sim")
    if not os.access(path, os.X_OK):
        raise FileNotFoundError("no ts450-sim at " + path + " (build the dev preset or set TS450_SIM)")
    return path


class TrafficLog:
    """Timestamped chunks of a two-way byte stream, safe to append from several threads."""

    def __init__(self):
        self._lock = threading.Lock()
        self._chunks = []  # (time, direction, bytes)

    def add(self, direction, data):
        with self._lock:
            self._chunks.append((time.monotonic(), direction, data))

    def mark(self):
        """A point in the log: what came after it can be taken with since()."""
        with self._lock:
            return len(self._chunks)

    def since(self, mark, direction=None):
        with self._lock:
            chunks = self._chunks[mark:]
        return b"".join(d for _, way, d in chunks if direction is None or way == direction)

    def chunks(self):
        with self._lock:
            return list(self._chunks)


class RadioTap:
    """The simulated TS-450S behind a pseudo-terminal of our own, whose other side relays to the
    simulator's device and logs every byte: "to radio" what the program sent, "from radio" the
    answers. The program opens self.device."""

    def __init__(self, delay_ms=10, extra_args=()):
        self.log = TrafficLog()
        self._sim = subprocess.Popen([find_sim(), "--delay", str(delay_ms), *extra_args],
                                     stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        sim_device = self._sim.stdout.readline().decode().strip()
        if not sim_device.startswith("/dev/"):
            self._sim.kill()
            raise RuntimeError("ts450-sim printed no device: " + repr(sim_device))
        self._radio = os.open(sim_device, os.O_RDWR | os.O_NOCTTY)
        tty.setraw(self._radio)
        self._master, self._slave = pty.openpty()
        tty.setraw(self._master)
        tty.setraw(self._slave)
        self.device = os.ttyname(self._slave)
        self._stop_r, self._stop_w = os.pipe()
        self._thread = threading.Thread(target=self._relay, daemon=True)
        self._thread.start()

    def _relay(self):
        ends = {self._master: (self._radio, "to radio"), self._radio: (self._master, "from radio")}
        while True:
            ready, _, _ = select.select([self._master, self._radio, self._stop_r], [], [])
            if self._stop_r in ready:
                return
            for fd in ready:
                try:
                    data = os.read(fd, 4096)
                except OSError:
                    data = b""
                if not data:
                    continue
                other, direction = ends[fd]
                self.log.add(direction, data)
                os.write(other, data)

    def close(self):
        os.write(self._stop_w, b"x")
        self._thread.join(5)
        self._sim.terminate()
        self._sim.wait(10)
        for fd in (self._master, self._slave, self._radio, self._stop_r, self._stop_w):
            os.close(fd)


# flrig's settings: a TS-450S on the tap at 4800 baud, 2 stop bits, RTS/CTS, PTT by CAT, its
# XML-RPC server on the given port, the radio's own state read at start. With polling off flrig
# sends the radio only what a client's call makes it send.
FLRIG_POLLS = ("smeter frequency mode bandwidth volume auto_notch notch ifshift power_control "
               "pre_att micgain squelch rfgain pout swr alc split noise nr compression tuner "
               "ptt meters ops").split()


def write_flrig_settings(home, device, xml_port, polling=True):
    folder = os.path.join(home, ".flrig")
    os.makedirs(folder, exist_ok=True)
    header = "; FLTK preferences file format 1.0\n; vendor: w1hkj.com\n; application: {}\n\n[.]\n\n"
    with open(os.path.join(folder, "flrig.prefs"), "w") as f:
        f.write(header.format("flrig") + "xcvr_name:TS-450S\n")
    lines = ["version:1.4.7", "xcvr_serial_port:" + device, "comm_baudrate:4", "comm_stopbits:2",
             "rts_cts_flow:1", "ptt_via_cat:1", "xmlport:%d" % xml_port, "use_rig_data:1",
             "restore_rig_data:0", "tooltips:0"]
    if not polling:
        lines += ["poll_%s:0" % name for name in FLRIG_POLLS] + ["poll_all:0"]
    with open(os.path.join(folder, "TS-450S.prefs"), "w") as f:
        f.write(header.format("TS-450S") + "\n".join(lines) + "\n")


def flrig_version():
    """The installed flrig's version, from dpkg ("1.4.7-1"), or None."""
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", "flrig"], capture_output=True,
                             text=True, check=True)
        return out.stdout.strip() or None
    except (OSError, subprocess.CalledProcessError):
        return None


def missing_peers():
    """What of flrig's test peers is not installed."""
    return [p for p in ("flrig", "xvfb-run", "xauth") if shutil.which(p) is None]


class Flrig:
    """flrig under xvfb-run with a temporary HOME, talking to the radio at device; its XML-RPC
    server on self.port. Ended with close() (the whole process group: xvfb-run, Xvfb, flrig)."""

    def __init__(self, device, polling=True, port=None):
        self.port = port or free_port()
        self.home = tempfile.mkdtemp(prefix="flrig-home-")
        write_flrig_settings(self.home, device, self.port, polling)
        env = dict(os.environ, HOME=self.home)
        env.pop("DISPLAY", None)
        self._out = open(os.path.join(self.home, "flrig.out"), "wb")
        self._proc = subprocess.Popen(["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "flrig"],
                                      env=env, stdin=subprocess.DEVNULL, stdout=self._out,
                                      stderr=subprocess.STDOUT, start_new_session=True)
        self.started = time.monotonic()
        try:
            wait_until(self._online, START_DEADLINE, "flrig to answer rig.get_xcvr with TS-450S")
        except BaseException:
            self.close()
            raise
        self.ready_after = time.monotonic() - self.started

    def _online(self):
        if self._proc.poll() is not None:
            raise RuntimeError("flrig ended early; see " + os.path.join(self.home, "flrig.out"))
        try:
            proxy = xmlrpc.client.ServerProxy("http://127.0.0.1:%d" % self.port)
            return proxy.rig.get_xcvr() == "TS-450S"
        except (OSError, xmlrpc.client.Error):
            return False

    def close(self):
        if self._proc.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self._proc.pid, signal.SIGTERM)
            try:
                self._proc.wait(15)
            except subprocess.TimeoutExpired:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(self._proc.pid, signal.SIGKILL)
                self._proc.wait(15)
        self._out.close()
        shutil.rmtree(self.home, ignore_errors=True)


class LoggingProxy:
    """Listens on a loopback port and relays each connection to target, logging both ways:
    ("C<n>", "request") from the client, ("C<n>", "response") from the server."""

    def __init__(self, target_port, target_host="127.0.0.1"):
        self.target = (target_host, target_port)
        self.log = TrafficLog()
        self._listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        self._listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        self._listener.bind(("127.0.0.1", 0))
        self._listener.listen(16)
        self.port = self._listener.getsockname()[1]
        self._count = 0
        self._closing = False
        threading.Thread(target=self._accept, daemon=True).start()

    def _accept(self):
        while not self._closing:
            try:
                client, _ = self._listener.accept()
            except OSError:
                return
            self._count += 1
            name = "C%d" % self._count
            try:
                server = socket.create_connection(self.target, timeout=10)
            except OSError:
                client.close()
                continue
            self.log.add((name, "open"), b"")
            threading.Thread(target=self._pump, args=(name, client, server, "request"),
                             daemon=True).start()
            threading.Thread(target=self._pump, args=(name, server, client, "response"),
                             daemon=True).start()

    def _pump(self, name, source, sink, direction):
        source.settimeout(None)
        while True:
            try:
                data = source.recv(65536)
            except OSError:
                data = b""
            if not data:
                self.log.add((name, direction + " end"), b"")
                with contextlib.suppress(OSError):
                    sink.shutdown(socket.SHUT_WR)
                return
            self.log.add((name, direction), data)
            with contextlib.suppress(OSError):
                sink.sendall(data)

    def close(self):
        self._closing = True
        self._listener.close()


def split_http(stream):
    """Cuts a byte stream into HTTP messages by their header's end and Content-Length; what is
    left over (a message cut short) comes last as it is."""
    messages = []
    while stream:
        end = stream.find(b"\r\n\r\n")
        if end < 0:
            messages.append(stream)
            break
        head = stream[:end + 4]
        length = re.search(rb"(?im)^content-length:\s*(\d+)", head)
        total = end + 4 + (int(length.group(1)) if length else 0)
        messages.append(stream[:total])
        stream = stream[total:]
    return messages


def exchanges(log):
    """The calls seen by a LoggingProxy in the order their requests began: (connection,
    request bytes, response bytes, time the request began)."""
    streams = {}  # connection -> {"request": bytes, "response": bytes, "times": [(offset, t)]}
    for when, (name, direction), data in log.chunks():
        s = streams.setdefault(name, {"request": b"", "response": b"", "times": []})
        if direction == "request":
            s["times"].append((len(s["request"]), when))
            s["request"] += data
        elif direction == "response":
            s["response"] += data
    calls = []
    for name, s in streams.items():
        offset = 0
        responses = split_http(s["response"])
        for i, request in enumerate(split_http(s["request"])):
            began = max(t for at, t in s["times"] if at <= offset)
            calls.append((name, request, responses[i] if i < len(responses) else b"", began))
            offset += len(request)
    calls.sort(key=lambda call: call[3])
    return calls


def complete_responses(received):
    """How many whole HTTP messages a byte stream holds."""
    whole = 0
    for message in split_http(received):
        end = message.find(b"\r\n\r\n")
        length = re.search(rb"(?im)^content-length:\s*(\d+)", message[:end + 4])
        if end >= 0 and len(message) >= end + 4 + (int(length.group(1)) if length else 0):
            whole += 1
    return whole


def raw_exchange(port, data, expect=1, quiet=3.0, pause_between=None):
    """Sends data (bytes, or a list of parts sent pause_between seconds apart) to a server on
    the loopback and returns (what came back, whether the server closed): it reads until the
    server closes, or has sent `expect` whole responses and then nothing more for a moment, or
    has been quiet for `quiet` seconds."""
    parts = data if isinstance(data, list) else [data]
    with socket.create_connection(("127.0.0.1", port), timeout=quiet) as s:
        for i, part in enumerate(parts):
            if i and pause_between:
                time.sleep(pause_between)
            s.sendall(part)
        received = b""
        while True:
            s.settimeout(0.3 if expect and complete_responses(received) >= expect else quiet)
            try:
                chunk = s.recv(65536)
            except socket.timeout:
                return received, False
            except OSError:
                return received, True
            if not chunk:
                return received, True
            received += chunk


def method_of(request):
    """The methodName of an XML-RPC request, or None."""
    found = re.search(rb"<methodName>\s*([^<]*?)\s*</methodName>", request)
    return found.group(1).decode() if found else None


def params_of(request):
    """The params of an XML-RPC request, as Python values (xmlrpc.client's reading)."""
    body = request.split(b"\r\n\r\n", 1)[-1]
    # fldigi and Hamlib name themselves in a line <?clientid="fldigi 1234"?>, which is not an
    # XML processing instruction a strict reader takes.
    body = re.sub(rb"<\?clientid=[^>]*\?>", b"", body)
    try:
        params, _ = xmlrpc.client.loads(body)
        return params
    except Exception:  # noqa: BLE001 - a request that is not XML-RPC has no params to show
        return None


class Fldigi:
    """fldigi under xvfb-run with a temporary HOME, configured as flrig's client ("xmlrpc rig
    control via flrig") of the server at flrig_port; its own XML-RPC server on self.port, through
    which a test makes it change frequency as its operator would."""

    def __init__(self, flrig_port):
        self.port = free_port()
        self.home = tempfile.mkdtemp(prefix="fldigi-home-")
        config = os.path.join(self.home, ".fldigi")
        os.makedirs(config)
        settings = {"CLIENT_TO_FLRIG": "1", "FLRIG_IP_ADDRESS": "127.0.0.1",
                    "FLRIG_IP_PORT": str(flrig_port), "CHKUSEHAMLIBIS": "0",
                    "CHKUSERIGCATIS": "0", "CHKUSEXMLRPCIS": "0", "FLRIG_KEYS_MODEM": "0"}
        with open(os.path.join(config, "fldigi_def.xml"), "w") as f:
            f.write("<FLDIGI_DEFS>\n")
            for key, value in settings.items():
                f.write("<%s>%s</%s>\n" % (key, value, key))
            f.write("</FLDIGI_DEFS>\n")
        env = dict(os.environ, HOME=self.home)
        env.pop("DISPLAY", None)
        self._out = open(os.path.join(self.home, "fldigi.out"), "wb")
        self._proc = subprocess.Popen(
            ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "fldigi", "--config-dir",
             config + "/", "--home-dir", self.home + "/", "--xmlrpc-server-port", str(self.port),
             "--arq-server-port", str(free_port()), "--kiss-server-port-io", str(free_port()),
             "--kiss-server-port-o", str(free_port())],
            env=env, stdin=subprocess.DEVNULL, stdout=self._out, stderr=subprocess.STDOUT,
            start_new_session=True)
        self.started = time.monotonic()
        try:
            wait_until(self._up, START_DEADLINE, "fldigi's XML-RPC server")
        except BaseException:
            self.close()
            raise

    def _up(self):
        if self._proc.poll() is not None:
            raise RuntimeError("fldigi ended early; see " + os.path.join(self.home, "fldigi.out"))
        try:
            return bool(self.client().fldigi.version())
        except (OSError, xmlrpc.client.Error):
            return False

    def client(self):
        return xmlrpc.client.ServerProxy("http://127.0.0.1:%d" % self.port)

    def close(self):
        if self._proc.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self._proc.pid, signal.SIGTERM)
            try:
                self._proc.wait(15)
            except subprocess.TimeoutExpired:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(self._proc.pid, signal.SIGKILL)
                self._proc.wait(15)
        self._out.close()
        shutil.rmtree(self.home, ignore_errors=True)
