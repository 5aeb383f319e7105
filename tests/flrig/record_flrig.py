#!/usr/bin/env python3
"""Records how flrig (Debian's package, as installed) answers its XML-RPC clients when it
controls a TS-450S, and what its clients ask of it. Writes, under tests/flrig/recorded/:

  calls/NNN-LABEL.request, .response   the exact bytes of each call made with Python's
                                        xmlrpc.client and of each hand-made HTTP probe
  calls/NNN-LABEL.radio                 what the radio received (">") and answered ("<")
  calls.txt                             one line per call: method, arguments, HTTP status,
                                        reply type and value, radio traffic
  fldigi.txt                            the calls fldigi makes over a minute, with a QSY
  rigctl-m4.txt                         the calls of Hamlib's FLRig backend (rigctl -m 4) for
                                        f F m M s S t T v V
  polling.txt                           what flrig sends the radio by itself while idle
  clients/fldigi-METHOD.request,        the exact bytes of the first call of each method that
  clients/hamlib-METHOD.request         fldigi and rigctl -m 4 made, with flrig's .response

Usage: tests/flrig/record_flrig.py [--only calls|fldigi|rigctl|polling]...
It runs build/dev/src/ts450-sim (or $TS450_SIM), flrig, fldigi and rigctl; it builds nothing
of theirs. Times and meter readings vary between runs (see calls.txt's notes).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import xml.etree.ElementTree as ET
import xmlrpc.client

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import flrig_peer as peer  # noqa: E402

OUT = os.path.join(peer.HERE, "recorded")

# flrig carries out what its queue holds at its serial loop's pace; a set's radio traffic is
# taken this long after its reply.
SETTLE = 1.2

# Every method flrig 1.4.7 lists, in an order that leaves the radio as it was found, plus the
# methods its clients call that it lacks, and arguments of the wrong type. (label, method,
# arguments); a label names the call's file.
CALLS = [
    ("list-methods", "system.listMethods", ()),
    ("method-help", "system.methodHelp", ("rig.get_vfo",)),
    ("method-help-unknown", "system.methodHelp", ("rig.none",)),
    ("rig-list-methods", "rig.list_methods", ()),
    ("version", "main.get_version", ()),
    ("xcvr", "rig.get_xcvr", ()),
    ("info", "rig.get_info", ()),
    ("update", "rig.get_update", ()),
    ("update-again", "rig.get_update", ()),
    ("vfo", "rig.get_vfo", ()),
    ("vfoA", "rig.get_vfoA", ()),
    ("vfoB", "rig.get_vfoB", ()),
    ("AB", "rig.get_AB", ()),
    ("mode", "rig.get_mode", ()),
    ("modeA", "rig.get_modeA", ()),
    ("modeB", "rig.get_modeB", ()),
    ("modes", "rig.get_modes", ()),
    ("sideband", "rig.get_sideband", ()),
    ("bw", "rig.get_bw", ()),
    ("bwA", "rig.get_bwA", ()),
    ("bwB", "rig.get_bwB", ()),
    ("bws", "rig.get_bws", ()),
    ("ptt", "rig.get_ptt", ()),
    ("split", "rig.get_split", ()),
    ("smeter", "rig.get_smeter", ()),
    ("dbm", "rig.get_DBM", ()),
    ("sunits", "rig.get_Sunits", ()),
    ("pwrmeter", "rig.get_pwrmeter", ()),
    ("pwrmeter-scale", "rig.get_pwrmeter_scale", ()),
    ("maxpwr", "rig.get_maxpwr", ()),
    ("swrmeter", "rig.get_swrmeter", ()),
    ("notch", "rig.get_notch", ()),
    ("power", "rig.get_power", ()),
    ("volume", "rig.get_volume", ()),
    ("rfgain", "rig.get_rfgain", ()),
    ("micgain", "rig.get_micgain", ()),
    ("cwio-wpm", "rig.cwio_get_wpm", ()),
    # Frequencies.
    ("set-vfoA", "rig.set_vfoA", (7030000.0,)),
    ("vfoA-after-set", "rig.get_vfoA", ()),
    ("vfo-after-set", "rig.get_vfo", ()),
    ("set-vfoB", "rig.set_vfoB", (7040000.0,)),
    ("vfoB-after-set", "rig.get_vfoB", ()),
    ("set-verify-vfoA", "rig.set_verify_vfoA", (7031000.0,)),
    ("set-verify-vfoB", "rig.set_verify_vfoB", (7041000.0,)),
    ("set-vfoA-fast", "rig.set_vfoA_fast", (7032000.0,)),
    ("set-vfoB-fast", "rig.set_vfoB_fast", (7042000.0,)),
    ("set-vfo", "rig.set_vfo", (7033000.0,)),
    ("set-verify-vfo", "rig.set_verify_vfo", (7034000.0,)),
    ("set-frequency", "rig.set_frequency", (7035000.0,)),
    ("set-verify-frequency", "rig.set_verify_frequency", (7036000.0,)),
    ("main-set-frequency", "main.set_frequency", (7037000.0,)),
    ("mod-vfoA", "rig.mod_vfoA", (100.0,)),
    ("mod-vfoB", "rig.mod_vfoB", (-100.0,)),
    ("set-vfoA-int", "rig.set_vfoA", (7038000,)),
    ("set-vfoA-string", "rig.set_vfoA", ("7039000",)),
    ("set-vfoA-no-argument", "rig.set_vfoA", ()),
    ("vfoA-after-wrong-types", "rig.get_vfoA", ()),
    ("set-vfoA-back", "rig.set_vfoA", (14195000.0,)),
    ("set-vfoB-back", "rig.set_vfoB", (7050000.0,)),
    # Modes.
    ("set-mode", "rig.set_mode", ("USB",)),
    ("mode-after-set", "rig.get_mode", ()),
    ("bw-after-set-mode", "rig.get_bw", ()),
    ("set-modeA", "rig.set_modeA", ("CW",)),
    ("modeA-after-set", "rig.get_modeA", ()),
    ("bws-in-cw", "rig.get_bws", ()),
    ("sideband-in-cw", "rig.get_sideband", ()),
    ("set-modeB", "rig.set_modeB", ("AM",)),
    ("modeB-after-set", "rig.get_modeB", ()),
    ("set-verify-mode", "rig.set_verify_mode", ("FM",)),
    ("set-verify-modeA", "rig.set_verify_modeA", ("FSK",)),
    ("set-verify-modeB", "rig.set_verify_modeB", ("USB",)),
    ("set-mode-cw-r", "rig.set_mode", ("CW-R",)),
    ("set-mode-unknown", "rig.set_mode", ("PKTUSB",)),
    ("set-mode-int", "rig.set_mode", (3,)),
    ("set-mode-back", "rig.set_mode", ("LSB",)),
    # Bandwidths.
    ("set-bandwidth", "rig.set_bandwidth", (2400,)),
    ("bw-after-set-bandwidth", "rig.get_bw", ()),
    ("set-verify-bandwidth", "rig.set_verify_bandwidth", (500,)),
    ("set-bw", "rig.set_bw", (2,)),
    ("bw-after-set-bw", "rig.get_bw", ()),
    ("set-verify-bw", "rig.set_verify_bw", (3,)),
    ("set-BW", "rig.set_BW", (4,)),
    ("set-BW-out-of-range", "rig.set_BW", (9,)),
    ("set-verify-BW", "rig.set_verify_BW", (4,)),
    ("mod-bw", "rig.mod_bw", (100,)),
    ("set-bwA", "rig.set_bwA", (2400,)),
    ("set-bwB", "rig.set_bwB", (2400,)),
    ("set-bandwidth-string", "rig.set_bandwidth", ("2400",)),
    # VFO in use, split, swap.
    ("set-AB-B", "rig.set_AB", ("B",)),
    ("AB-after-set-B", "rig.get_AB", ()),
    ("vfo-on-B", "rig.get_vfo", ()),
    ("mode-on-B", "rig.get_mode", ()),
    ("set-AB-A", "rig.set_AB", ("A",)),
    ("AB-after-set-A", "rig.get_AB", ()),
    ("set-verify-AB-B", "rig.set_verify_AB", ("B",)),
    ("set-verify-AB-A", "rig.set_verify_AB", ("A",)),
    ("set-AB-wrong", "rig.set_AB", ("C",)),
    ("set-AB-int", "rig.set_AB", (1,)),
    ("set-split-on", "rig.set_split", (1,)),
    ("split-after-on", "rig.get_split", ()),
    ("set-split-off", "rig.set_split", (0,)),
    ("split-after-off", "rig.get_split", ()),
    ("set-verify-split-on", "rig.set_verify_split", (1,)),
    ("set-verify-split-off", "rig.set_verify_split", (0,)),
    ("set-split-boolean", "rig.set_split", (True,)),
    ("set-split-off-again", "rig.set_split", (0,)),
    ("swap", "rig.swap", ()),
    ("AB-after-swap", "rig.get_AB", ()),
    ("set-swap", "rig.set_swap", ()),
    ("set-verify-swap", "rig.set_verify_swap", ()),
    ("swap-back", "rig.swap", ()),
    ("vfoA2B", "rig.vfoA2B", ()),
    ("freqA2B", "rig.freqA2B", ()),
    ("modeA2B", "rig.modeA2B", ()),
    ("set-vfoB-after-copy", "rig.set_vfoB", (7050000.0,)),
    # Transmit.
    ("set-ptt-on", "rig.set_ptt", (1,)),
    ("ptt-after-on", "rig.get_ptt", ()),
    ("info-transmitting", "rig.get_info", ()),
    ("set-ptt-off", "rig.set_ptt", (0,)),
    ("ptt-after-off", "rig.get_ptt", ()),
    ("set-ptt-fast-on", "rig.set_ptt_fast", (1,)),
    ("set-ptt-fast-off", "rig.set_ptt_fast", (0,)),
    ("set-verify-ptt-on", "rig.set_verify_ptt", (1,)),
    ("set-verify-ptt-off", "rig.set_verify_ptt", (0,)),
    ("set-ptt-string", "rig.set_ptt", ("1",)),
    ("set-ptt-double", "rig.set_ptt", (1.0,)),
    ("ptt-after-wrong-types", "rig.get_ptt", ()),
    ("set-ptt-off-again", "rig.set_ptt", (0,)),
    # Controls a TS-450S does not have.
    ("set-notch", "rig.set_notch", (1000,)),
    ("notch-after-set", "rig.get_notch", ()),
    ("set-verify-notch", "rig.set_verify_notch", (0,)),
    ("set-power", "rig.set_power", (50,)),
    ("power-after-set", "rig.get_power", ()),
    ("set-verify-power", "rig.set_verify_power", (40,)),
    ("mod-pwr", "rig.mod_pwr", (5,)),
    ("set-volume", "rig.set_volume", (30,)),
    ("set-verify-volume", "rig.set_verify_volume", (20,)),
    ("mod-vol", "rig.mod_vol", (5,)),
    ("set-rfgain", "rig.set_rfgain", (50,)),
    ("set-verify-rfgain", "rig.set_verify_rfgain", (40,)),
    ("mod-rfg", "rig.mod_rfg", (5,)),
    ("set-micgain", "rig.set_micgain", (50,)),
    ("set-verify-micgain", "rig.set_verify_micgain", (40,)),
    ("cwio-set-wpm", "rig.cwio_set_wpm", (20,)),
    ("mod-cwio-wpm", "rig.mod_cwio_wpm", (2,)),
    ("cwio-text", "rig.cwio_text", ("",)),
    ("fskio-text", "rig.fskio_text", ("",)),
    ("tune", "rig.tune", ()),
    # Raw CAT.
    ("cat-string", "rig.cat_string", ("FA;",)),
    ("cat-string-id", "rig.cat_string", ("ID;",)),
    ("cat-string-set", "rig.cat_string", ("MD2;",)),
    ("cat-string-no-answer", "rig.cat_string", ("MD1;",)),
    ("cat-string-hex", "rig.cat_string", ("x46x41x3B",)),
    ("cat-string-empty", "rig.cat_string", ("",)),
    ("cat-string-int", "rig.cat_string", (5,)),
    ("cat-priority", "rig.cat_priority", ("FA;",)),
    # What flrig lacks, and calls of the wrong shape.
    ("unknown-method", "rig.no_such_method", ()),
    ("unknown-method-markup", "rig.a&b<c", ()),
    ("get-vfo-extra-argument", "rig.get_vfo", (5,)),
    ("multicall", "system.multicall",
     ([{"methodName": "rig.get_vfoA", "params": []},
       {"methodName": "rig.get_modes", "params": []},
       {"methodName": "rig.nothing", "params": []},
       {"methodName": "rig.set_vfoA", "params": ["x"]},
       {"methodName": "rig.get_xcvr"}],)),
    ("multicall-not-array", "system.multicall", ("x",)),
]

# Requests made by hand, for what xmlrpc.client never sends. (label, bytes or list of parts,
# responses expected)
BODY = (b'<?xml version="1.0"?>\r\n<methodCall><methodName>rig.get_xcvr</methodName>\r\n'
        b'<params></params></methodCall>\r\n')


def post(body, head=b"POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\n",
         length=None):
    n = len(body) if length is None else length
    return head + b"Content-Length: %d\r\n\r\n" % n + body


PROBES = [
    ("http-plain", post(BODY), 1),
    ("http-no-params", post(b"<?xml version=\"1.0\"?><methodCall><methodName>rig.get_xcvr"
                            b"</methodName></methodCall>"), 1),
    ("http-lf-lines", post(BODY, head=b"POST /RPC2 HTTP/1.1\nContent-Type: text/xml\n")
     .replace(b"\r\n\r\n", b"\n\n", 1), 1),
    ("http-1.0", post(BODY, head=b"POST /RPC2 HTTP/1.0\r\nContent-Type: text/xml\r\n"), 1),
    ("http-1.0-keep-alive", post(BODY, head=b"POST /RPC2 HTTP/1.0\r\nConnection: keep-alive\r\n"),
     1),
    ("http-connection-close", post(BODY, head=b"POST /RPC2 HTTP/1.1\r\nConnection: close\r\n"), 1),
    ("http-pipelined", post(BODY) + post(BODY), 2),
    ("http-split-sends", [post(BODY)[:30], post(BODY)[30:]], 1),
    ("http-get", b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n", 1),
    ("http-no-content-length", b"POST /RPC2 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + BODY, 1),
    ("http-content-length-zero", post(b""), 1),
    ("http-other-path", post(BODY, head=b"POST /anything HTTP/1.1\r\n"), 1),
    ("http-put", post(BODY, head=b"PUT /RPC2 HTTP/1.1\r\n"), 1),
    ("http-version-2", post(BODY, head=b"POST /RPC2 HTTP/2.0\r\n"), 1),
    ("http-body-not-xml", post(b"hello"), 1),
    ("http-body-no-method", post(b"<?xml version=\"1.0\"?><methodCall></methodCall>"), 1),
    ("http-body-cut-short", post(BODY, length=len(BODY) + 20), 1),
    ("http-string-entity", post(b"<?xml version=\"1.0\"?><methodCall><methodName>system.methodHelp"
                                b"</methodName><params><param><value><string>rig.get_&amp;vfo"
                                b"</string></value></param></params></methodCall>"), 1),
    ("http-string-untyped", post(b"<?xml version=\"1.0\"?><methodCall><methodName>system."
                                 b"methodHelp</methodName><params><param><value>rig.get_vfo"
                                 b"</value></param></params></methodCall>"), 1),
    ("http-int-tag", post(b"<?xml version=\"1.0\"?><methodCall><methodName>rig.set_ptt"
                          b"</methodName><params><param><value><int>0</int></value></param>"
                          b"</params></methodCall>"), 1),
]


def describe(value):
    """An XML-RPC <value> element as type and value: string 'x', int 5, double 1.5,
    array[...], struct{...}, boolean 1."""
    children = list(value)
    if not children:
        return "string " + repr(value.text or "")
    kind = children[0]
    if kind.tag in ("i4", "int"):
        return "int " + (kind.text or "")
    if kind.tag == "array":
        items = kind.find("data")
        return "array[" + ", ".join(describe(v) for v in (items if items is not None else [])) + "]"
    if kind.tag == "struct":
        members = []
        for m in kind.findall("member"):
            members.append(m.findtext("name") + ": " + describe(m.find("value")))
        return "struct{" + ", ".join(members) + "}"
    return kind.tag + " " + repr(kind.text or "")


def reply_of(response):
    """The status line and the reply's type and value, as one text."""
    if not response:
        return "(no response)"
    status = response.split(b"\r\n", 1)[0].decode(errors="replace")
    body = response.split(b"\r\n\r\n", 1)[-1]
    try:
        root = ET.fromstring(body)
    except ET.ParseError:
        return status + " | body " + repr(body[:80])
    fault = root.find("fault/value")
    if fault is not None:
        return status + " | fault " + describe(fault)
    value = root.find("params/param/value")
    return status + " | " + (describe(value) if value is not None else "(no value)")


def cat_lines(traffic):
    """The radio's traffic as lines: "> " what it received, "< " what it answered."""
    lines = []
    for _, direction, data in traffic:
        mark = ">" if direction == "to radio" else "<"
        text = data.decode("latin-1")
        if lines and lines[-1][0] == mark and not lines[-1][1].endswith(";"):
            lines[-1] = (mark, lines[-1][1] + text)
            continue
        for part in re.findall(r"[^;]*;|[^;]+$", text):
            if lines and lines[-1][0] == mark and not lines[-1][1].endswith(";"):
                lines[-1] = (mark, lines[-1][1] + part)
            else:
                lines.append((mark, part))
    return ["%s %s" % line for line in lines]


def radio_since(tap, mark):
    return tap.log.chunks()[mark:]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def record_calls():
    folder = os.path.join(OUT, "calls")
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    tap = peer.RadioTap()
    flrig = peer.Flrig(tap.device, polling=False)
    proxy = peer.LoggingProxy(flrig.port)
    index = ["# flrig %s with its TS-450S driver, polling off, on ts450-sim (--delay 10)."
             % (peer.flrig_version() or "?"),
             "# NNN label | method(arguments) | HTTP status | reply | radio traffic",
             "# Varies between runs: the S-meter (rig.get_smeter, get_DBM, get_Sunits, get_update),"
             " and nothing else here.", ""]
    try:
        n = 0
        client = xmlrpc.client.ServerProxy("http://127.0.0.1:%d" % proxy.port, allow_none=False)
        for label, method, args in CALLS:
            n += 1
            name = "%03d-%s" % (n, label)
            radio_mark = tap.log.mark()
            proxy_mark = proxy.log.mark()
            try:
                client.__getattr__(method)(*args)
            except (xmlrpc.client.Error, OSError):
                pass
            time.sleep(SETTLE)
            request = b"".join(d for _, (_, way), d in proxy.log.chunks()[proxy_mark:]
                               if way == "request")
            response = b"".join(d for _, (_, way), d in proxy.log.chunks()[proxy_mark:]
                                if way == "response")
            write(os.path.join(folder, name + ".request"), request)
            write(os.path.join(folder, name + ".response"), response)
            radio = cat_lines(radio_since(tap, radio_mark))
            write(os.path.join(folder, name + ".radio"), "".join(l + "\n" for l in radio).encode())
            index.append("%s | %s%r | %s | %s" % (name, method, tuple(args), reply_of(response),
                                                   " ".join(radio) or "-"))
            print(index[-1], flush=True)
        for label, data, expect in PROBES:
            n += 1
            name = "%03d-%s" % (n, label)
            radio_mark = tap.log.mark()
            received, closed = peer.raw_exchange(flrig.port, data, expect=expect, quiet=3.0)
            sent = b"".join(data) if isinstance(data, list) else data
            write(os.path.join(folder, name + ".request"), sent)
            write(os.path.join(folder, name + ".response"), received)
            radio = cat_lines(radio_since(tap, radio_mark))
            write(os.path.join(folder, name + ".radio"), "".join(l + "\n" for l in radio).encode())
            replies = peer.split_http(received) or [b""]
            index.append("%s | raw %r | %s | %s" % (
                name, sent[:40], " ; ".join(reply_of(r) for r in replies),
                "server closed" if closed else "connection kept open"))
            print(index[-1], flush=True)
        # Last, as it ends flrig.
        n += 1
        name = "%03d-shutdown" % n
        received, closed = peer.raw_exchange(flrig.port, post(
            b'<?xml version="1.0"?>\r\n<methodCall><methodName>rig.shutdown</methodName>\r\n'
            b'<params></params></methodCall>\r\n'), expect=1, quiet=5.0)
        write(os.path.join(folder, name + ".response"), received)
        index.append("%s | rig.shutdown() | %s | %s" % (name, reply_of(received),
                                                        "server closed" if closed else "open"))
    finally:
        proxy.close()
        flrig.close()
        tap.close()
    with open(os.path.join(OUT, "calls.txt"), "w") as f:
        f.write("\n".join(index) + "\n")


def reply_value(response):
    """The reply of a response, short: the value's type and text, or the fault's string."""
    text = reply_of(response)
    return text.split(" | ", 1)[-1] if " | " in text else text


def call_line(start, call, show_reply=True):
    """One call as a line: seconds after start (none when start is None), the method with its
    arguments, and the reply."""
    _, request, response, began = call
    args = peer.params_of(request)
    line = "%s%s" % (peer.method_of(request), tuple(args) if args is not None else "(?)")
    if start is not None:
        line = "%7.2f  %s" % (began - start, line)
    return line + ("  ->  " + reply_value(response) if show_reply else "")


def collapsed(start, calls, cycle_head):
    """The calls one a line, with runs of the same cycle (a cycle begins at each call of
    cycle_head; the same methods and arguments, whatever the replies) told once and counted."""
    cycles, current = [], []
    for call in calls:
        if peer.method_of(call[1]) == cycle_head and current:
            cycles.append(current)
            current = []
        current.append(call)
    if current:
        cycles.append(current)
    shape = lambda cycle: [(peer.method_of(c[1]), peer.params_of(c[1])) for c in cycle]
    lines, i = [], 0
    while i < len(cycles):
        j = i + 1
        while j < len(cycles) and shape(cycles[j]) == shape(cycles[i]):
            j += 1
        lines += [call_line(start, c) for c in cycles[i]]
        if j - i > 1:
            gap = (cycles[j - 1][0][3] - cycles[i][0][3]) / (j - 1 - i) if j - 1 > i else 0
            lines.append("         ... the same cycle %d more times, one every %.2f s"
                         % (j - i - 1, gap))
        i = j
    return lines


# What the recording of fldigi does to it, at seconds after fldigi is up: its operator's
# actions through fldigi's own XML-RPC server.
FLDIGI_ACTIONS = [
    (20.0, "QSY to 7.074 MHz (main.set_frequency 7074000)",
     lambda c: c.main.set_frequency(7074000.0)),
    (30.0, "QSY back to 14.195 MHz (main.set_frequency 14195000)",
     lambda c: c.main.set_frequency(14195000.0)),
    (38.0, "transmit (main.tx)", lambda c: c.main.tx()),
    (42.0, "receive (main.rx)", lambda c: c.main.rx()),
    (48.0, "the rig's mode USB (rig.set_mode USB)", lambda c: c.rig.set_mode("USB")),
]
FLDIGI_RUN = 60.0


def record_fldigi():
    tap = peer.RadioTap()
    flrig = peer.Flrig(tap.device)
    proxy = peer.LoggingProxy(flrig.port)
    fldigi = peer.Fldigi(proxy.port)
    events = []
    try:
        client = fldigi.client()
        pending = list(FLDIGI_ACTIONS)
        while time.monotonic() - fldigi.started < FLDIGI_RUN:
            if pending and time.monotonic() - fldigi.started >= pending[0][0]:
                at, what, action = pending.pop(0)
                events.append((time.monotonic(), what))
                try:
                    action(client)
                except (xmlrpc.client.Error, OSError) as e:
                    events.append((time.monotonic(), "  (fldigi said: %s)" % e))
            time.sleep(0.05)
    finally:
        fldigi.close()
        proxy.close()
        flrig.close()
        tap.close()
    calls = peer.exchanges(proxy.log)
    keep_client_requests("fldigi", calls)
    start = fldigi.started
    lines = ["# fldigi %s configured for flrig (CLIENT_TO_FLRIG), through a logging proxy, for %d s."
             % (package_version("fldigi"), FLDIGI_RUN),
             "# seconds after fldigi started  method(arguments)  ->  flrig's reply",
             "# Varies between runs: the times, the S-meter readings, the pid in fldigi's",
             "# <?clientid=\"fldigi PID\"?> line; fldigi's requests are HTTP/1.1 POST /RPC2 on one",
             "# kept-alive connection, header \"Content-length\", no <params> when there are no",
             "# arguments. Operator's actions are marked with '>>'.", ""]
    if calls:
        first = calls[0][1]
        lines += ["# fldigi's first request, as sent:"] + ["#   " + l for l in
                  first.decode(errors="replace").replace("\r", "\\r").split("\n")] + [""]
    timeline = [(c[3], "call", c) for c in calls] + [(t, "event", e) for t, e in events]
    timeline.sort(key=lambda item: item[0])
    chunk = []
    for when, kind, item in timeline:
        if kind == "event":
            lines += collapsed(start, chunk, "rig.get_vfo")
            chunk = []
            lines.append("%7.2f  >> %s" % (when - start, item))
        else:
            chunk.append(item)
    lines += collapsed(start, chunk, "rig.get_vfo")
    with open(os.path.join(OUT, "fldigi.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def keep_client_requests(prefix, calls):
    """Writes the first call of each method a client made under clients/, request and
    response, for the tests and the fuzzer's seeds."""
    folder = os.path.join(OUT, "clients")
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        if old.startswith(prefix + "-"):
            os.remove(os.path.join(folder, old))
    kept = {}  # method -> the argument lists kept for it
    for _, request, response, _ in calls:
        method = peer.method_of(request) or "none"
        args = repr(peer.params_of(request))
        if args in kept.setdefault(method, []):
            continue
        kept[method].append(args)
        n = len(kept[method])
        name = method if n == 1 else "%s-%d" % (method, n)
        write(os.path.join(folder, "%s-%s.request" % (prefix, name)), request)
        write(os.path.join(folder, "%s-%s.response" % (prefix, name)), response)


def package_version(name):
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True,
                             text=True, check=True)
        return out.stdout.strip()
    except (OSError, subprocess.CalledProcessError):
        return "?"


# What Hamlib's FLRig backend is asked to do: each a rigctl run of its own, so that its calls
# stand apart from those of opening and closing the rig (a run with no command).
RIGCTL_COMMANDS = [
    ("f", ["f"]), ("F 7030000", ["F", "7030000"]), ("m", ["m"]), ("M USB 2400", ["M", "USB", "2400"]),
    ("M CW 0", ["M", "CW", "0"]), ("s", ["s"]), ("S 1 VFOB", ["S", "1", "VFOB"]),
    ("S 0 VFOA", ["S", "0", "VFOA"]), ("t", ["t"]), ("T 1", ["T", "1"]), ("T 0", ["T", "0"]),
    ("v", ["v"]), ("V VFOB", ["V", "VFOB"]), ("V VFOA", ["V", "VFOA"]),
    ("F 14195000", ["F", "14195000"]), ("M LSB 0", ["M", "LSB", "0"]),
]


def record_rigctl():
    tap = peer.RadioTap()
    flrig = peer.Flrig(tap.device)
    proxy = peer.LoggingProxy(flrig.port)
    runs = []
    try:
        for label, words in [("(open and close only)", [])] + RIGCTL_COMMANDS:
            mark = len(peer.exchanges(proxy.log))
            out = subprocess.run(["rigctl", "-m", "4", "-r", "127.0.0.1:%d" % proxy.port] + words,
                                 stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                 timeout=120)
            time.sleep(SETTLE)
            runs.append((label, peer.exchanges(proxy.log)[mark:], out.stdout.strip(),
                         out.returncode))
    finally:
        proxy.close()
        flrig.close()
        tap.close()
    keep_client_requests("hamlib", [c for run in runs for c in run[1]])
    bare = [(peer.method_of(c[1]), peer.params_of(c[1])) for c in runs[0][1]]
    lines = ["# Hamlib %s's FLRig backend (rigctl -m 4 -r 127.0.0.1:PORT ...), one run per"
             " command, through a logging proxy to flrig." % package_version("libhamlib-utils"),
             "# Each run opens the rig (the calls of the first run, without a command), carries"
             " out the command, closes it.",
             "# method(arguments)  ->  flrig's reply. Varies between runs: the S-meter, Host's port.",
             ""]
    for label, calls, stdout, code in runs:
        shape = [(peer.method_of(c[1]), peer.params_of(c[1])) for c in calls]
        own = calls
        if label != runs[0][0] and shape[:len(bare)] == bare:
            own = calls[len(bare):]
        lines.append("== rigctl %s  (exit %d, printed %r)" % (label, code, stdout))
        if own is not calls:
            lines.append("   (after the opening calls above)")
        lines += ["   " + call_line(None, c) for c in own]
        lines.append("")
    if runs and runs[0][1]:
        lines += ["# Hamlib's first request, as sent:"] + ["#   " + l for l in
                  runs[0][1][0][1].decode(errors="replace").replace("\r", "\\r").split("\n")]
    with open(os.path.join(OUT, "rigctl-m4.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def record_polling():
    tap = peer.RadioTap()
    flrig = peer.Flrig(tap.device)
    try:
        time.sleep(2.0)
        mark = tap.log.mark()
        time.sleep(5.0)
        radio = cat_lines(radio_since(tap, mark))
    finally:
        flrig.close()
        tap.close()
    lines = ["# What flrig %s sends a TS-450S by itself for 5 s, with its polling as it comes"
             " (no client connected); > to the radio, < its answers." % package_version("flrig"),
             "# Varies between runs: the S-meter readings and where the 5 s begin in the cycle.",
             ""] + radio
    with open(os.path.join(OUT, "polling.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--only", action="append",
                        choices=["calls", "fldigi", "rigctl", "polling"])
    args = parser.parse_args()
    missing = peer.missing_peers()
    if missing:
        sys.exit("missing: " + ", ".join(missing) + " (apt-get install flrig xvfb xauth)")
    parts = args.only or ["calls", "fldigi", "rigctl", "polling"]
    os.makedirs(OUT, exist_ok=True)
    if "calls" in parts:
        record_calls()
    if "fldigi" in parts:
        record_fldigi()
    if "rigctl" in parts:
        record_rigctl()
    if "polling" in parts:
        record_polling()


if __name__ == "__main__":
    main()
