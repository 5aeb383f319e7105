#!/usr/bin/env python3
"""Side by side: flrig and QUORVAN's XML-RPC port, each on a simulated TS-450S of its own, are
asked the same calls in the same order, and their answers are compared type by type, with what
varies between runs masked (the S-meter, the Server header) and the deliberate differences
named. flrig's answers are also held against its recorded ones (tests/flrig/recorded), so that
a change in Debian's flrig shows here before the recordings are trusted again.

Usage: compare_with_flrig.py [--sim TS450-SIM] [--quorvan QUORVAN]
Exit status: 0 all answers agree, 1 a difference, 77 skipped (a peer or QUORVAN's XML-RPC port
is missing; the reason is printed).
"""

import argparse
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flrig_peer as peer  # noqa: E402

SKIP = 77

# The calls, in order: (label of the recorded call it matches or None, method, arguments, the
# read that must show a set took before the next call: (method, expected value) or None).
SEQUENCE = [
    ("version", "main.get_version", (), None),
    ("xcvr", "rig.get_xcvr", (), None),
    ("modes", "rig.get_modes", (), None),
    ("bws", "rig.get_bws", (), None),
    ("vfo", "rig.get_vfo", (), None),
    ("vfoA", "rig.get_vfoA", (), None),
    ("vfoB", "rig.get_vfoB", (), None),
    ("AB", "rig.get_AB", (), None),
    ("mode", "rig.get_mode", (), None),
    ("modeA", "rig.get_modeA", (), None),
    ("sideband", "rig.get_sideband", (), None),
    ("bw", "rig.get_bw", (), None),
    ("ptt", "rig.get_ptt", (), None),
    ("split", "rig.get_split", (), None),
    ("info", "rig.get_info", (), None),
    ("smeter", "rig.get_smeter", (), None),
    ("dbm", "rig.get_DBM", (), None),
    ("sunits", "rig.get_Sunits", (), None),
    ("pwrmeter", "rig.get_pwrmeter", (), None),
    ("notch", "rig.get_notch", (), None),
    ("volume", "rig.get_volume", (), None),
    ("set-vfoA", "rig.set_vfoA", (7030000.0,), ("rig.get_vfoA", "7030000")),
    ("vfoA-after-set", "rig.get_vfoA", (), None),
    ("vfo-after-set", "rig.get_vfo", (), None),
    ("set-vfoB", "rig.set_vfoB", (7040000.0,), ("rig.get_vfoB", "7040000")),
    ("vfoB-after-set", "rig.get_vfoB", (), None),
    ("set-vfoA-int", "rig.set_vfoA", (7038000,), None),
    ("set-vfoA-string", "rig.set_vfoA", ("7039000",), None),
    ("set-vfoA-back", "rig.set_vfoA", (14195000.0,), ("rig.get_vfoA", "14195000")),
    ("set-vfoB-back", "rig.set_vfoB", (7050000.0,), ("rig.get_vfoB", "7050000")),
    ("set-mode", "rig.set_mode", ("USB",), ("rig.get_mode", "USB")),
    ("mode-after-set", "rig.get_mode", (), None),
    ("set-mode-unknown", "rig.set_mode", ("PKTUSB",), None),
    ("set-mode-int", "rig.set_mode", (3,), None),
    ("set-mode-back", "rig.set_mode", ("LSB",), ("rig.get_mode", "LSB")),
    ("set-bw", "rig.set_bw", (2,), ("rig.get_bw", ["FM-N", ""])),
    ("bw-after-set-bw", "rig.get_bw", (), None),
    ("set-bw-back", "rig.set_bw", (5,), ("rig.get_bw", ["CW", ""])),
    ("set-AB-B", "rig.set_AB", ("B",), ("rig.get_AB", "B")),
    ("AB-after-set-B", "rig.get_AB", (), None),
    ("vfo-on-B", "rig.get_vfo", (), None),
    ("set-AB-A", "rig.set_AB", ("A",), ("rig.get_AB", "A")),
    ("set-ptt-on", "rig.set_ptt", (1,), ("rig.get_ptt", 1)),
    ("ptt-after-on", "rig.get_ptt", (), None),
    ("set-ptt-off", "rig.set_ptt", (0,), ("rig.get_ptt", 0)),
    ("set-ptt-string", "rig.set_ptt", ("1",), None),
    ("unknown-method", "rig.no_such_method", (), None),
    ("method-help-unknown", "system.methodHelp", ("rig.none",), None),
    ("multicall-not-array", "system.multicall", ("x",), None),
]

# Where QUORVAN answers otherwise than flrig on purpose; the value is compared only by type.
DIFFERS = {
    "split": "flrig's TS-450S driver reads any split digit as on",
    "info": "flrig 1.4.7 gives the frequency as 0",
}

# QUORVAN's mode list is flrig's with the data modes after it, under the names flrig gives them
# on radios that have them: Hamlib's FLRig backend then has a name to send for PKTLSB and PKTUSB.
DATA_MODES = ["LSB-D", "USB-D"]

# flrig puts the radio in LSB as it starts (the simulated radio starts in USB); QUORVAN changes
# nothing as it starts, so its half first sets the radio to where flrig's half begins.
START_STATE = [("rig.set_mode", ("LSB",), ("rig.get_mode", "LSB"))]

# flrig's sets whose read cannot show that they took: flrig 1.4.7's TS-450S driver builds its
# second bandwidth command from the radio's last FL answer cut short and sends "FL;009;", which
# the radio refuses ("?;"); the CW its get_bw gives then comes from flrig's own memory and lasts
# only until its next poll reads the radio's filter again, which a loaded machine may reach
# before the read. The set is over once the command for the filter (its code, then ";") has
# gone to the radio.
FLRIG_SENDS_INSTEAD = {"set-bw-back": b"009;"}

# Answers whose values vary from run to run: compared by type.
MASKED = {"rig.get_smeter", "rig.get_DBM", "rig.get_Sunits", "rig.get_update"}


def xml_call(method, args):
    import xmlrpc.client
    return xmlrpc.client.dumps(tuple(args), method).encode()


def post(port, body):
    """One call on its own connection: the whole HTTP response."""
    request = (b"POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n"
               b"Content-Length: %d\r\n\r\n" % len(body)) + body
    received, _ = peer.raw_exchange(port, request, expect=1, quiet=10.0)
    return received


def shape(response, method):
    """The response with the Server header gone and, for a masked method, its scalar values
    replaced: what must agree byte for byte."""
    text = re.sub(rb"Server: [^\r]*\r\n", b"", response)
    text = re.sub(rb"Content-length: \d+", b"Content-length: N", text)
    if method in MASKED:
        text = re.sub(rb"<value>[^<]*</value>", b"<value>*</value>", text)
    return text


def value_of(response):
    import xmlrpc.client
    body = response.split(b"\r\n\r\n", 1)[-1]
    try:
        (value,), _ = xmlrpc.client.loads(body)
        return value
    except Exception:  # noqa: BLE001 - a fault or no answer compares as None
        return None


def settle(port, check):
    method, expected = check
    peer.wait_until(lambda: value_of(post(port, xml_call(method, ()))) == expected, 20.0,
                    "%s to answer %r" % (method, expected))


def sent_to_radio(tap, mark, command):
    """Waits until the radio has been sent command since mark (however the writes were cut)."""
    peer.wait_until(lambda: command in tap.log.since(mark, "to radio"), 20.0,
                    "the radio to be sent %r" % command)


def run_sequence(port, tap, sent_instead=None):
    """The answers to SEQUENCE; after each set with a check, its read is waited for, or, for a
    set named in sent_instead, the command that shows the set was carried out. When a wait
    gives up, the radio's traffic since the start is printed, call by call."""
    answers = []
    marks = []
    try:
        for label, method, args, check in SEQUENCE:
            mark = tap.log.mark()
            marks.append((mark, label))
            answers.append(post(port, xml_call(method, args)))
            if sent_instead and label in sent_instead:
                sent_to_radio(tap, mark, sent_instead[label])
            elif check:
                settle(port, check)
    except TimeoutError:
        print_traffic(tap, marks)
        raise
    return answers


def print_traffic(tap, marks):
    """The radio's traffic, each chunk with its time and way, under the call it followed."""
    chunks = tap.log.chunks()
    start = chunks[0][0] if chunks else 0.0
    labels = {}
    for mark, label in marks:
        labels.setdefault(mark, []).append(label)
    for i, (when, direction, data) in enumerate(chunks):
        for label in labels.get(i, []):
            print("-- " + label)
        print("%8.3f %s %r" % (when - start, "->" if direction == "to radio" else "<-", data))


def recorded(label):
    folder = os.path.join(peer.HERE, "recorded", "calls")
    for name in os.listdir(folder):
        if name[4:] == label + ".response":
            with open(os.path.join(folder, name), "rb") as f:
                return f.read()
    return None


def quorvan_xmlrpc(quorvan):
    """Whether this QUORVAN serves flrig's XML-RPC (its --help names --share-xmlrpc)."""
    try:
        out = subprocess.run([quorvan, "--help"], capture_output=True, text=True, timeout=30)
    except OSError:
        return False
    return "--share-xmlrpc" in out.stdout


class Quorvan:
    """QUORVAN in a tmux terminal of its own (80x25, no settings file) on the radio at device
    (its built-in simulated radio when None), its XML-RPC port on self.port, with the further
    options given: COM1 is chosen at the port question, then the port is waited for until it
    names the radio."""

    def __init__(self, quorvan, device, options=()):
        self.port = peer.free_port()
        self.socket = "quorvan-flrig-%d-%d" % (os.getpid(), self.port)
        self.settings = tempfile.mkdtemp(prefix="quorvan-flrig-settings-")
        radio = "--simulator" if device is None else "--com1 " + shlex.quote(device)
        command = ("env TERM=tmux-256color LC_ALL=C.UTF-8 XDG_CONFIG_HOME=%s %s %s "
                   "--share-xmlrpc %d %s" % (shlex.quote(self.settings), shlex.quote(quorvan),
                                             radio, self.port,
                                             " ".join(shlex.quote(o) for o in options)))
        self._tmux("-f", "/dev/null", "new-session", "-d", "-x", "80", "-y", "25", "-s", "main",
                   command)
        try:
            peer.wait_until(lambda: "Which Comport" in self.screen(), peer.START_DEADLINE,
                            "QUORVAN's port question")
            self._tmux("send-keys", "-t", "main", "1")
            peer.wait_until(self._named, peer.START_DEADLINE, "QUORVAN's XML-RPC port")
        except BaseException:
            self.close()
            raise

    def _tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket, *args], capture_output=True, text=True,
                              timeout=30).stdout

    def screen(self):
        """The terminal's text, row by row."""
        return self._tmux("capture-pane", "-p", "-t", "main")

    def keys(self, *names):
        """Keys by tmux's names ("Up", "Enter", "F4") or text, as typed on the terminal."""
        self._tmux("send-keys", "-t", "main", *names)

    def _named(self):
        try:
            return value_of(post(self.port, xml_call("rig.get_xcvr", ()))) == "TS-450S"
        except OSError:
            return False

    def close(self):
        self._tmux("kill-server")
        shutil.rmtree(self.settings, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sim")
    parser.add_argument("--quorvan")
    args = parser.parse_args()
    if args.sim:
        os.environ["TS450_SIM"] = args.sim
    missing = peer.missing_peers()
    if missing:
        print("SKIP: flrig's side needs " + ", ".join(missing))
        return SKIP

    failures = []
    tap = peer.RadioTap()
    started = time.monotonic()
    try:
        flrig = peer.Flrig(tap.device)
        try:
            print("flrig %s answering after %.1f s" % (peer.flrig_version(), flrig.ready_after))
            flrig_answers = run_sequence(flrig.port, tap, FLRIG_SENDS_INSTEAD)
        finally:
            flrig.close()
    finally:
        tap.close()
    print("flrig's sequence took %.1f s" % (time.monotonic() - started))

    for (label, method, _, _), answer in zip(SEQUENCE, flrig_answers):
        kept = recorded(label)
        if kept is not None and shape(answer, method) != shape(kept, method):
            failures.append("flrig no longer answers %s as recorded:\n  now %r\n  was %r"
                            % (label, answer, kept))

    if not args.quorvan or not quorvan_xmlrpc(args.quorvan):
        for f in failures:
            print("FAIL: " + f)
        if failures:
            return 1
        print("flrig answers all %d calls as recorded." % len(SEQUENCE))
        print("SKIP: QUORVAN's half: this QUORVAN has no --share-xmlrpc yet, so its answers "
              "are not compared with flrig's")
        return SKIP

    tap = peer.RadioTap()
    try:
        quorvan = Quorvan(args.quorvan, tap.device)
        try:
            for method, arguments, check in START_STATE:
                post(quorvan.port, xml_call(method, arguments))
                settle(quorvan.port, check)
            ours = run_sequence(quorvan.port, tap)
        finally:
            quorvan.close()
    finally:
        tap.close()
    for (label, method, _, _), theirs, mine in zip(SEQUENCE, flrig_answers, ours):
        if method == "rig.get_modes":
            if value_of(mine) != value_of(theirs) + DATA_MODES:
                failures.append("%s: not flrig's list and %s:\n  flrig   %r\n  QUORVAN %r"
                                % (label, DATA_MODES, theirs, mine))
        elif label in DIFFERS:
            if type(value_of(theirs)) is not type(value_of(mine)):
                failures.append("%s: another type than flrig's (%s)" % (label, DIFFERS[label]))
        elif shape(theirs, method) != shape(mine, method):
            failures.append("%s:\n  flrig   %r\n  QUORVAN %r" % (label, theirs, mine))
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("QUORVAN answers all %d calls as flrig does." % len(SEQUENCE))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
