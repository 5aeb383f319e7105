#!/usr/bin/env python3
"""flrig's clients against QUORVAN's XML-RPC port, QUORVAN in a terminal of its own on a
simulated TS-450S behind a tap that logs every byte to and from the radio.

  python  Python's own xmlrpc.client, as a script would use it: one ServerProxy (one kept-alive
          connection), reads and sets of frequency, mode, split and PTT, the answers' types,
          faults as xmlrpc.client.Fault, system.multicall through xmlrpc.client.MultiCall; and
          a proxy per call, so that a key passes from one connection to the next.
  fldigi  Debian's fldigi under xvfb-run, configured as flrig's client of QUORVAN's port: it
          shows QUORVAN's frequency, and a frequency change made in fldigi (through fldigi's own
          XML-RPC server, as its operator would) reaches the radio.

Usage: clients_on_quorvan.py {python,fldigi} --sim TS450-SIM --quorvan QUORVAN
Exit status: 0 passed, 1 a failure (printed), 77 skipped (a peer is missing; the reason is
printed).
"""

import argparse
import os
import shutil
import sys
import time
import xmlrpc.client

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flrig_peer as peer  # noqa: E402
from compare_with_flrig import Quorvan  # noqa: E402

SKIP = 77
# How long the radio's answer to a set may take to show on a loaded machine.
SETTLE = 20.0


class Failures:
    def __init__(self):
        self.items = []

    def equal(self, what, got, expected):
        if got != expected:
            self.items.append("%s: got %r, expected %r" % (what, got, expected))


def radio_saw(tap, mark, text, within=SETTLE):
    """Whether the program wrote text to the radio after the log's mark, within the time."""
    try:
        peer.wait_until(lambda: text.encode() in tap.log.since(mark, "to radio"), within,
                        "%s on the radio's line" % text)
        return True
    except TimeoutError:
        return False


def settled(read, expected, within=SETTLE):
    """The value read() gives once it is expected, or the last one when it never is."""
    last = []

    def check():
        last[:] = [read()]
        return last[0] == expected

    try:
        peer.wait_until(check, within, "the radio's report")
    except TimeoutError:
        pass
    return last[0]


def python_client(tap, quorvan, failures):
    url = "http://127.0.0.1:%d" % quorvan.port
    rig = xmlrpc.client.ServerProxy(url)
    failures.equal("rig.get_xcvr", rig.rig.get_xcvr(), "TS-450S")
    failures.equal("main.get_version", rig.main.get_version(), "1.4.7")
    failures.equal("rig.get_modes", rig.rig.get_modes(),
                   ["LSB", "USB", "CW", "FM", "AM", "FSK", "CW-R", "FSK-R", "LSB-D", "USB-D"])
    vfo = rig.rig.get_vfo()
    failures.equal("rig.get_vfo's type", type(vfo), str)

    mark = tap.log.mark()
    failures.equal("rig.set_vfo", rig.rig.set_vfo(7074000.0), "")
    if not radio_saw(tap, mark, "FA00007074000;"):
        failures.items.append("rig.set_vfo wrote no FA00007074000; to the radio")
    failures.equal("rig.get_vfo after the set", settled(rig.rig.get_vfo, "7074000"), "7074000")

    mark = tap.log.mark()
    failures.equal("rig.set_mode", rig.rig.set_mode("CW"), 1)
    if not radio_saw(tap, mark, "MD3;"):
        failures.items.append("rig.set_mode('CW') wrote no MD3; to the radio")
    failures.equal("rig.get_mode after the set", settled(rig.rig.get_mode, "CW"), "CW")

    mark = tap.log.mark()
    rig.rig.set_split(1)
    if not radio_saw(tap, mark, "FT1;"):
        failures.items.append("rig.set_split(1) wrote no FT1; to the radio")
    failures.equal("rig.get_split after the set", settled(rig.rig.get_split, 1), 1)
    rig.rig.set_split(0)
    failures.equal("rig.get_split after unsetting", settled(rig.rig.get_split, 0), 0)

    # Faults come to Python as xmlrpc.client.Fault, in flrig's code and words.
    try:
        rig.rig.warp_drive()
        failures.items.append("an unknown method gave no fault")
    except xmlrpc.client.Fault as fault:
        failures.equal("an unknown method's fault", (fault.faultCode, fault.faultString),
                       (-1, "rig.warp_drive: unknown method name"))
    try:
        rig.rig.set_vfo("fast")
        failures.items.append("a wrong argument type gave no fault")
    except xmlrpc.client.Fault as fault:
        failures.equal("a wrong argument type's fault", (fault.faultCode, fault.faultString),
                       (-1, "type error"))

    calls = xmlrpc.client.MultiCall(rig)
    calls.rig.get_xcvr()
    calls.rig.get_AB()
    failures.equal("system.multicall", list(calls()), ["TS-450S", "A"])

    # A proxy per call: a new connection each time. The key of the first stands for the next,
    # which reads it and releases it.
    mark = tap.log.mark()
    xmlrpc.client.ServerProxy(url).rig.set_ptt(1)
    if not radio_saw(tap, mark, "TX;"):
        failures.items.append("rig.set_ptt(1) wrote no TX; to the radio")
    failures.equal("rig.get_ptt on a new connection",
                   settled(lambda: xmlrpc.client.ServerProxy(url).rig.get_ptt(), 1), 1)
    mark = tap.log.mark()
    xmlrpc.client.ServerProxy(url).rig.set_ptt(0)
    if not radio_saw(tap, mark, "RX;"):
        failures.items.append("rig.set_ptt(0) wrote no RX; to the radio")
    failures.equal("rig.get_ptt after the release", settled(rig.rig.get_ptt, 0), 0)

    # A key whose client vanished is released a few seconds on.
    mark = tap.log.mark()
    xmlrpc.client.ServerProxy(url).rig.set_ptt(1)
    if not radio_saw(tap, mark, "RX;", within=SETTLE + 5):
        failures.items.append("the key of a client that went away was not released")


def fldigi_client(tap, quorvan, failures):
    fldigi = peer.Fldigi(quorvan.port)
    try:
        ours = fldigi.client()
        # fldigi shows the frequency it read from QUORVAN.
        failures.equal("fldigi's frequency", settled(ours.main.get_frequency, 14195000.0, 60),
                       14195000.0)
        mark = tap.log.mark()
        ours.main.set_frequency(7074000.0)
        if not radio_saw(tap, mark, "FA00007074000;", within=60):
            failures.items.append("fldigi's frequency change did not reach the radio")
        failures.equal("QUORVAN's frequency after fldigi's change",
                       settled(xmlrpc.client.ServerProxy(
                           "http://127.0.0.1:%d" % quorvan.port).rig.get_vfo, "7074000"),
                       "7074000")
    finally:
        fldigi.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("client", choices=("python", "fldigi"))
    parser.add_argument("--sim")
    parser.add_argument("--quorvan", required=True)
    args = parser.parse_args()
    if args.sim:
        os.environ["TS450_SIM"] = args.sim
    needed = ["tmux"] + (["fldigi", "xvfb-run", "xauth"] if args.client == "fldigi" else [])
    missing = [name for name in needed if shutil.which(name) is None]
    if missing:
        print("SKIP: needs " + ", ".join(missing))
        return SKIP

    failures = Failures()
    started = time.monotonic()
    tap = peer.RadioTap()
    try:
        quorvan = Quorvan(args.quorvan, tap.device)
        try:
            (python_client if args.client == "python" else fldigi_client)(tap, quorvan, failures)
        finally:
            quorvan.close()
    finally:
        tap.close()
    for failure in failures.items:
        print("FAIL: " + failure)
    if not failures.items:
        print("%s's calls all answered as expected (%.1f s)"
              % (args.client, time.monotonic() - started))
    return 1 if failures.items else 0


if __name__ == "__main__":
    sys.exit(main())
