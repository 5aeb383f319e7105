"""The station's programs as the tests run them: each on a virtual X display of its own (Xvfb),
with a private HOME whose sound card is ALSA's null device, started in a process group of its own
and ended with all it started; xdotool finds its windows and presses its keys, as an operator
would. WSJT-X and JS8Call are set up by their settings files and read through their network
interfaces; gpredict's radio is a file of its hwconf folder. Nothing of the programs is built or
changed: they run as Debian installs them.
"""

import contextlib
import json
import os
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "flrig"))
import flrig_peer as peer  # noqa: E402
import qt_settings  # noqa: E402
import wsjtx_messages  # noqa: E402

# How long a program may take to come up, or to act on a key, on a loaded machine.
START_DEADLINE = peer.START_DEADLINE
ACT_DEADLINE = 30.0

# ALSA's null device as the default sound card and under the name the settings give WSJT-X and
# JS8Call ("wsjnull"): they open their audio at start and stop with an error without one.
NULL_SOUND = """pcm.wsjnull {
    type null
    hint {
        show on
        description "null device for headless tests"
    }
}
pcm.!default {
    type null
}
"""

# What each program needs besides tmux (for QUORVAN) on this machine.
NEEDS = {"wsjtx": ["wsjtx", "Xvfb", "xdotool"], "js8call": ["js8call", "Xvfb", "xdotool"],
         "gpredict": ["gpredict", "Xvfb", "xdotool"]}


# The Debian packages of the commands whose names differ from them.
PACKAGES = {"Xvfb": "xvfb"}


def missing(program):
    return [name for name in ["tmux"] + NEEDS[program] if shutil.which(name) is None]


def end_group(process, grace=15):
    """Ends a process started in a session of its own and everything it started: SIGTERM to the
    group, SIGKILL to whatever is left of it after the grace period."""
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGTERM)
    try:
        process.wait(grace)
    except subprocess.TimeoutExpired:
        pass
    # The leader may be gone while what it started lives on in its group.
    with contextlib.suppress(ProcessLookupError):
        os.killpg(process.pid, signal.SIGKILL)
    process.wait()


class VirtualDisplay:
    """An Xvfb server on a display number it chooses itself (-displayfd, so that tests running
    side by side never take the same one), for local clients only. self.env names it."""

    def __init__(self, size="1280x1024x24"):
        read_end, write_end = os.pipe()
        self._log = tempfile.TemporaryFile()
        self._proc = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp"],
            pass_fds=(write_end,), stdin=subprocess.DEVNULL, stdout=self._log,
            stderr=subprocess.STDOUT, start_new_session=True)
        os.close(write_end)
        # Xvfb writes the number once it accepts clients, and closes its end if it cannot start.
        number = b""
        with os.fdopen(read_end, "rb", buffering=0) as announced:
            end = time.monotonic() + START_DEADLINE
            while not number.endswith(b"\n") and time.monotonic() < end:
                ready, _, _ = select.select([announced], [], [], end - time.monotonic())
                chunk = announced.read(16) if ready else b""
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            self.close()
            raise RuntimeError("Xvfb started no display:\n" + self.log)
        self.env = {"DISPLAY": ":" + number.strip().decode()}

    def close(self):
        end_group(self._proc)
        self._log.seek(0)
        self.log = self._log.read().decode(errors="replace")
        self._log.close()


class Home:
    """A HOME of a program's own: ALSA's null device, and the runtime and temporary folders
    inside it (Qt keeps its lock files and shared-memory keys under TMPDIR, so two programs
    running side by side cannot meet there)."""

    def __init__(self, prefix):
        self.path = tempfile.mkdtemp(prefix=prefix)
        for folder in ("run", "tmp", ".config"):
            os.makedirs(os.path.join(self.path, folder), mode=0o700)
        with open(os.path.join(self.path, ".asoundrc"), "w") as f:
            f.write(NULL_SOUND)

    def file(self, *parts):
        path = os.path.join(self.path, *parts)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        return path

    def env(self):
        """The environment that points the program at this home, whatever the test's own."""
        return {"HOME": self.path, "XDG_RUNTIME_DIR": os.path.join(self.path, "run"),
                "TMPDIR": os.path.join(self.path, "tmp"),
                "XDG_CONFIG_HOME": os.path.join(self.path, ".config"),
                "XDG_DATA_HOME": os.path.join(self.path, ".local", "share"),
                "XDG_CACHE_HOME": os.path.join(self.path, ".cache")}

    def close(self):
        shutil.rmtree(self.path, ignore_errors=True)


_IPC_NAMESPACE = []


def ipc_namespace():
    """The command that runs a program in a System V IPC namespace of its own, or [] where none
    can be had (a container without the right). WSJT-X and JS8Call share tens of megabytes with
    their decoders in System V shared memory keyed by ftok() of files under TMPDIR, and leave it
    behind when ended: in a namespace of their own it goes with them, and a leftover of another
    run that an inode number once shared cannot be taken for theirs."""
    if not _IPC_NAMESPACE:
        _IPC_NAMESPACE.append([])
        for command in (["unshare", "--ipc"], ["unshare", "--user", "--map-root-user", "--ipc"]):
            if shutil.which("unshare") and subprocess.run(
                    command + ["true"], stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL).returncode == 0:
                _IPC_NAMESPACE[0] = command
                break
    return _IPC_NAMESPACE[0]


def remove_ipc(folder):
    """Removes the System V shared memory and semaphores that Qt keyed by ftok(FILE, 'Q') to the
    files of the folder, as glibc makes the key: the inode's low 16 bits, the device's low 8."""
    for name in os.listdir(folder):
        if not name.startswith("qipc_"):
            continue
        info = os.stat(os.path.join(folder, name))
        key = "0x%08x" % ((info.st_ino & 0xFFFF) | ((info.st_dev & 0xFF) << 16) | (ord("Q") << 24))
        for kind in ("-M", "-S"):
            subprocess.run(["ipcrm", kind, key], stdout=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL)


class XProgram:
    """A program on a virtual display with a home of its own, in an IPC namespace of its own
    where it can have one; what it prints goes to a file in that home."""

    def __init__(self, argv, display, home):
        self.name = argv[0]
        self._home = home
        self._namespace = ipc_namespace()
        self.env = dict(os.environ, **display.env, **home.env())
        # Nothing of the desktop the tests may have been started from.
        for name in ("XAUTHORITY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER",
                     "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(name, None)
        self._output_path = home.file(self.name + ".out")
        self._output = open(self._output_path, "wb")
        self._proc = subprocess.Popen(self._namespace + argv, env=self.env,
                                      stdin=subprocess.DEVNULL,
                                      stdout=self._output, stderr=subprocess.STDOUT,
                                      start_new_session=True)

    def running(self):
        return self._proc.poll() is None

    def output(self, last=2000):
        """The end of what the program printed, for a failure's message."""
        with open(self._output_path, "rb") as f:
            return f.read()[-last:].decode(errors="replace")

    def xdotool(self, *args):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True,
                              timeout=30).stdout

    def windows(self):
        """The program's windows shown on its display: {id: title}."""
        return {w: self.xdotool("getwindowname", w).strip()
                for w in self.xdotool("search", "--onlyvisible", "--name", ".").split()}

    def window(self, title_start, deadline=START_DEADLINE):
        """The id of the shown window whose title starts so, once there is one."""
        def found():
            if not self.running():
                raise RuntimeError("%s ended early:\n%s" % (self.name, self.output()))
            return next((w for w, t in self.windows().items() if t.startswith(title_start)),
                        None)
        try:
            return peer.wait_until(found, deadline, "%s's window %r" % (self.name, title_start))
        except TimeoutError:
            raise RuntimeError("%s showed no window %r in %.0f s but %r; it printed:\n%s"
                               % (self.name, title_start, deadline, self.windows(),
                                  self.output()))

    def press(self, window, *keys):
        """Gives the window the keyboard and presses the keys, one after the other."""
        self.xdotool("windowfocus", "--sync", window)
        for key in keys:
            self.xdotool("key", "--clearmodifiers", key)

    def click(self, window, x, y):
        """A click at a point of the window."""
        self.xdotool("mousemove", "--window", window, str(x), str(y), "click", "1")

    def close(self):
        end_group(self._proc)
        self._output.close()
        if not self._namespace:
            remove_ipc(os.path.join(self._home.path, "tmp"))


def rig_settings(rig, port, split, data):
    """The Radio settings WSJT-X and JS8Call share: the rig, the network server, PTT by CAT,
    the split and data modes, polling every second, ALSA's null device for sound."""
    return {
        "Rig": rig,
        "CATNetworkPort": "127.0.0.1:%d" % port,
        "PTTMethod": qt_settings.enum("TransceiverFactory::PTTMethod", "PTT_method_CAT"),
        "SplitMode": qt_settings.enum("TransceiverFactory::SplitMode", split),
        "DataMode": qt_settings.enum("Configuration::DataMode", data),
        "Polling": "1",
        "SoundInName": "wsjnull",
        "SoundOutName": "wsjnull",
        "MyCall": "K1ABC",
        "MyGrid": "FN42",
    }


# The rig each program names each port by, in its Radio settings.
RIGS = {"rigctl": "Hamlib NET rigctl", "flrig": "FLRig FLRig"}


class Wsjtx:
    """WSJT-X on the port, with the given split mode ("split_mode_none", "split_mode_rig",
    "split_mode_emulate" for Fake It) and data mode ("data_mode_USB", "data_mode_data" for
    Data/Pkt), transmitting its tone tx_audio Hz above the dial. Its Status messages come to a
    UDP server of the test's own (self.udp)."""

    MAIN = "WSJT-X   v"
    # Windows it shows by itself; any other is one of its dialogs, a rig-control error among them.
    OWN = ("WSJT-X   v", "WSJT-X - Wide Graph")

    def __init__(self, display, port_kind, port, split, data, tx_audio=1500):
        self.home = Home("wsjtx-home-")
        self.udp = wsjtx_messages.Server()
        configuration = rig_settings(RIGS[port_kind], port, split, data)
        configuration.update({"UDPServer": "127.0.0.1", "UDPServerPort": str(self.udp.port),
                              "AcceptUDPRequests": "false", "PSKReporter": "false"})
        # The welcome screen off, and the audio frequencies of FT8 (its default mode).
        general = {"Splash_v1.7": "false", "TxFreq_old": str(tx_audio), "RxFreq_old": "1500"}
        qt_settings.write_ini(self.home.file(".config", "WSJT-X.ini"),
                              {"General": general, "Configuration": configuration})
        self.program = XProgram(["wsjtx"], display, self.home)
        try:
            self.main = self.program.window(self.MAIN)
        except BaseException:
            self.close()
            raise

    def dialogs(self):
        """The titles of the windows it shows beyond its own: its dialogs."""
        return [t for t in self.program.windows().values() if not t.startswith(self.OWN)]

    def tune(self):
        """Its Tune button (Alt+T): transmits its tone at once, or stops it."""
        self.program.press(self.main, "alt+t")

    def close(self):
        self.program.close()
        self.udp.close()
        self.home.close()


class Js8callApi:
    """JS8Call's TCP API: JSON messages, one a line."""

    def __init__(self, port, deadline=START_DEADLINE):
        self._socket = peer.wait_until(lambda: self._connect(port), deadline,
                                       "JS8Call's TCP API on port %d" % port)
        self._socket.settimeout(1.0)
        self._buffer = b""
        self._next_id = 1

    @staticmethod
    def _connect(port):
        try:
            return socket.create_connection(("127.0.0.1", port), timeout=5)
        except OSError:
            return None

    def dial(self):
        """The dial frequency JS8Call shows: its answer to RIG.GET_FREQ."""
        asked = self._next_id
        self._next_id += 1
        self._socket.sendall(json.dumps({"type": "RIG.GET_FREQ", "value": "",
                                         "params": {"_ID": asked}}).encode() + b"\n")
        end = time.monotonic() + 10
        while time.monotonic() < end:
            while b"\n" in self._buffer:
                line, self._buffer = self._buffer.split(b"\n", 1)
                message = json.loads(line)
                params = message.get("params", {})
                if message.get("type") == "RIG.FREQ" and params.get("_ID") == asked:
                    return params.get("DIAL")
            try:
                chunk = self._socket.recv(65536)
            except socket.timeout:
                continue
            if not chunk:
                raise RuntimeError("JS8Call closed its API connection")
            self._buffer += chunk
        return None

    def close(self):
        self._socket.close()


class Js8call:
    """JS8Call on the port, its TCP API on a port of the test's own (self.api)."""

    MAIN = "JS8Call de "

    def __init__(self, display, port_kind, port):
        self.home = Home("js8call-home-")
        api_port = peer.free_port()
        configuration = rig_settings(RIGS[port_kind], port, "split_mode_none", "data_mode_USB")
        configuration.update({"TCPEnabled": "true", "TCPServer": "127.0.0.1",
                              "TCPServerPort": str(api_port), "AcceptTCPRequests": "true",
                              "UDPEnabled": "false"})
        qt_settings.write_ini(self.home.file(".config", "JS8Call.ini"),
                              {"Configuration": configuration})
        self.program = XProgram(["js8call"], display, self.home)
        self.api = None
        try:
            self.main = self.program.window(self.MAIN)
            self.api = Js8callApi(api_port)
        except BaseException:
            self.close()
            raise

    def dialogs(self):
        return [t for t in self.program.windows().values() if not t.startswith(self.MAIN)]

    def close(self):
        if self.api:
            self.api.close()
        self.program.close()
        self.home.close()


class Gpredict:
    """gpredict with one radio, "quorvan", at the rigctl port: a receiver behind a down
    converter whose local oscillator is lo Hz (a satellite's VHF downlink minus lo falls in the
    radio's HF range), in its default module (Amateur) with its first satellite selected. Its
    Radio Control is driven by the keyboard (no coordinates but the module menu's button), in
    the order its widgets take the focus in gpredict 2.3."""

    MODULE = "Gpredict: "
    RADIO_CONTROL = "Gpredict Radio Control"

    def __init__(self, display, port, lo):
        self.home = Home("gpredict-home-")
        with open(self.home.file(".config", "Gpredict", "hwconf", "quorvan.rig"), "w") as f:
            f.write("[Radio]\nVERSION=1.3\nHost=127.0.0.1\nPort=%d\nLO=%d\nLO_UP=0\nType=0\n"
                    "PTT=0\nVFO_UP=0\nVFO_DOWN=0\n" % (port, lo))
        self.program = XProgram(["gpredict"], display, self.home)
        try:
            self.module = self.program.window(self.MODULE)
        except BaseException:
            self.close()
            raise
        self.radio_control = None

    def open_radio_control(self):
        """The module's menu (its button at the top right corner), its seventh entry, Radio
        Control: the window with the radio's dials and Engage."""
        width = int(self.program.xdotool("getwindowgeometry", self.module)
                    .split("Geometry: ")[1].split("x")[0])
        shown = set(self.program.windows())
        self.program.click(self.module, width - 20, 42)
        peer.wait_until(lambda: set(self.program.windows()) - shown, ACT_DEADLINE,
                        "gpredict's module menu")
        self.program.press(self.module, *["Down"] * 7, "Return")
        self.radio_control = self.program.window(self.RADIO_CONTROL, ACT_DEADLINE)

    def dialogs(self):
        return [t for t in self.program.windows().values()
                if not t.startswith((self.MODULE, self.RADIO_CONTROL))]

    def engage(self):
        """Engage: three steps back from the first dial the keyboard reaches."""
        self.program.press(self.radio_control, "shift+Tab", "shift+Tab", "shift+Tab", "space")

    def downlink_khz_up(self, first=False):
        """The up arrow over the downlink's kilohertz digit: the first time (right after
        Engage) eight steps on from Engage, then where the keyboard stays."""
        self.program.press(self.radio_control, *(["Tab"] * 8 if first else []), "space")

    def close(self):
        self.program.close()
        self.home.close()
