#!/usr/bin/env python3
"""The station's programs on QUORVAN's shared radio ports, as their users set them up: Debian's
WSJT-X, JS8Call and gpredict, each on a virtual display of its own, against QUORVAN in a terminal
of its own on its built-in simulated radio, traced (--trace), so that every byte the radio got
and every request of the program can be read back.

  wsjtx.PORT...     WSJT-X with Rig "Hamlib NET rigctl" (PORT rigctl) or "FLRig" (PORT flrig):
                    it reads the radio's frequency and reports it in its UDP Status messages,
                    polls without a rig-control error, follows a tuning key of the panel, and
                    its Tune button puts the radio on the air where its split mode (none, "Rig",
                    "Fake It") and its data mode (USB, Data/Pkt) want it, and off again; left
                    alone after that, it only reads.
  js8call.PORT      JS8Call on either port: it connects, shows the radio's frequency (its TCP
                    API says) and follows a frequency typed on the panel.
  gpredict.rigctl   gpredict's Radio Control with a radio behind a down converter: Engage and
                    its downlink dial send its frequencies to the radio, and the panel follows; with
                    no converter (.no-converter) its VHF frequency is refused, never sent to
                    the radio, and gpredict gives up.

Each prints how many requests a second the program sent on its port.

Usage: station_programs.py CASE --quorvan QUORVAN, or station_programs.py --list (the cases)
Exit status: 0 passed, 1 a failure (printed), 77 skipped (a program is not installed; the reason
is printed). With QUORVAN_REQUIRE_STATION_PROGRAMS set (CI, which installs them), a missing
program is a failure.
"""

import argparse
import os
import shutil
import signal
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import station_peers as station  # noqa: E402
from compare_with_flrig import Quorvan  # noqa: E402  (found through station_peers' path)
from quorvan_trace import Trace  # noqa: E402

SKIP = 77

# The simulated radio's first state: VFO A 14.195 MHz USB, VFO B 7.050 MHz LSB.
DIAL = 14195000
# WSJT-X's tone 2600 Hz above the dial: split modes move the transmitted frequency by
# (2600 // 500) * 500 - 1500 = 1000 Hz, so that the tone stands at 1600 Hz.
SPLIT_AUDIO = 2600


class Failed(Exception):
    pass


def wsjtx_case(port, split="split_mode_none", data="data_mode_USB", tx_audio=1500, watch=0,
               panel_mode=None, on_air=None, keyed=(), released=(), after=None):
    """One way of setting WSJT-X up, and what its Tune button must do to the radio:
    on_air       the radio's state in every report while it transmits (VFO, Hz, mode, split);
    keyed        commands the radio must get, in this order, up to and with the key;
    released     the same from the release on;
    after        the state it must come back to;
    panel_mode   the mode key pressed on the panel before WSJT-X starts (F4 then this digit);
    watch        seconds of its polling to watch for errors before anything else."""
    return dict(program="wsjtx", port=port, split=split, data=data, tx_audio=tx_audio,
                watch=watch, panel_mode=panel_mode, on_air=on_air, keyed=list(keyed),
                released=list(released), after=after)


def wsjtx_cases():
    cases = {}
    for port in ("rigctl", "flrig"):
        cases["wsjtx.%s" % port] = wsjtx_case(
            port, watch=30, on_air=("A", DIAL, "USB", False), keyed=["TX;"], released=["RX;"],
            after=("A", DIAL, "USB", False))
        # Split "Rig": the radio transmits on VFO B, set to the dial plus the shift and to the
        # receiving mode (VFO B starts in LSB); VFO A is left as it is.
        cases["wsjtx.%s.split-rig" % port] = wsjtx_case(
            port, split="split_mode_rig", tx_audio=SPLIT_AUDIO, watch=10,
            on_air=("B", DIAL + 1000, "USB", True),
            keyed=["FT1;", "FB%011d;" % (DIAL + 1000), "TX;"], released=["RX;"],
            after=("A", DIAL, "USB", True))
        # "Fake It": VFO A itself is moved for the transmission and brought back after it.
        cases["wsjtx.%s.fake-it" % port] = wsjtx_case(
            port, split="split_mode_emulate", tx_audio=SPLIT_AUDIO, watch=10,
            on_air=("A", DIAL + 1000, "USB", False), keyed=["FA%011d;" % (DIAL + 1000), "TX;"],
            released=["RX;", "FA%011d;" % DIAL], after=("A", DIAL, "USB", False))
        # Data/Pkt from a radio left in LSB: the TS-450S sends data on USB.
        cases["wsjtx.%s.data-pkt" % port] = wsjtx_case(
            port, data="data_mode_data", panel_mode="1", watch=10, on_air=("A", DIAL, "USB", False),
            keyed=["MD2;", "TX;"], released=["RX;"], after=("A", DIAL, "USB", False))
    return cases


CASES = dict(wsjtx_cases())
CASES.update({"js8call.%s" % port: dict(program="js8call", port=port)
              for port in ("rigctl", "flrig")})
# gpredict's radio behind a 116 MHz down converter (its first satellite's 145.890 MHz downlink
# comes to the radio at 29.890 MHz), and without one (the radio is asked for 145.890 MHz).
LO = 116000000
CASES["gpredict.rigctl"] = dict(program="gpredict", port="rigctl", lo=LO)
CASES["gpredict.rigctl.no-converter"] = dict(program="gpredict", port="rigctl", lo=0)


class Station:
    """QUORVAN traced on its simulated radio with both shared ports, and a display for the
    program under test."""

    def __init__(self, quorvan):
        self.folder = tempfile.mkdtemp(prefix="quorvan-station-")
        self.trace_path = os.path.join(self.folder, "trace.txt")
        self.rigctl_port = station.peer.free_port()
        self.quorvan = self.display = None
        try:
            # A trace that never has to drop its older half, which the marks count into.
            self.quorvan = Quorvan(quorvan, None, ["--share", str(self.rigctl_port), "--trace",
                                                   self.trace_path, "--trace-limit", "65536"])
            self.display = station.VirtualDisplay()
        except BaseException:
            self.close()
            raise

    def port(self, kind):
        return self.rigctl_port if kind == "rigctl" else self.quorvan.port

    def trace(self):
        return Trace(self.trace_path)

    def panel_text(self, row=4, col=48, width=10):
        """What the panel shows at the row and column (1-based): by default VFO A's frequency."""
        lines = self.quorvan.screen().split("\n")
        return lines[row - 1][col - 1:col - 1 + width] if len(lines) >= row else ""

    def panel_shows(self, row, col, text, deadline=station.ACT_DEADLINE):
        """Waits until the panel shows the text at the row and column (1-based)."""
        try:
            station.peer.wait_until(lambda: self.panel_text(row, col, len(text)) == text,
                                    deadline, "the panel to show %r" % text)
        except TimeoutError:
            raise Failed("the panel never showed %r at row %d, column %d:\n%s"
                         % (text, row, col, self.quorvan.screen()))

    def close(self):
        if self.display:
            self.display.close()
        if self.quorvan:
            self.quorvan.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class Watched:
    """The program under test, looked at on every wait: it must keep running, show no dialog
    (its rig-control error is one) and keep the one connection it made to the port after the
    mark (Hamlib's clients open a new one after an error, often without a word)."""

    def __init__(self, program, place, since):
        self.program, self.place, self.since = program, place, since

    def check(self):
        name = self.program.program.name
        if not self.program.program.running():
            raise Failed("%s ended:\n%s" % (name, self.program.program.output()))
        dialogs = self.program.dialogs()
        if dialogs:
            raise Failed("%s shows a dialog %r (a rig-control error is one):\n%s"
                         % (name, dialogs, self.program.program.output()))
        trace = self.place.trace()
        clients = trace.clients(self.since)
        if len(clients) > 1:
            raise Failed("%s connected again (%s): the errors it was answered before: %r"
                         % (name, ", ".join(clients), trace.errors(clients[0])))

    def client(self):
        """The trace's name of the program's connection."""
        clients = self.place.trace().clients(self.since)
        if len(clients) != 1:
            raise Failed("%s's connections to the port: %r (one expected)"
                         % (self.program.program.name, clients))
        return clients[0]

    def keep(self, seconds):
        """The program stays well for the given time."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            self.check()
            time.sleep(0.5)


def wait_for(condition, deadline, what, watched=None):
    """Polls condition() until it gives something true, the watched program meanwhile well. A
    Failed names what never came."""
    end = time.monotonic() + deadline
    while True:
        if watched is not None:
            watched.check()
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            shown = (" (%s shows %r)" % (watched.program.program.name,
                                         watched.program.program.windows())
                     if watched is not None else "")
            raise Failed("gave up waiting for %s%s" % (what, shown))
        time.sleep(0.25)


def is_set(request):
    """Whether a request changes the radio: on the rigctl port a command of a capital letter or
    a \\set_ one, on the XML-RPC port a method named set_ or cat_."""
    if request.startswith(("rig.", "main.", "system.")):
        return ".set_" in request or ".cat_" in request
    return request[:1].isupper() or request.startswith("\\set_")


def at_rest(place, watched, seconds=5):
    """The program, left alone with the radio where it put it, only reads: a client that keeps
    setting what it set (because a read does not give back what it set) fights the panel."""
    mark = place.trace().mark()
    watched.keep(seconds)
    sets = [r for _, r in place.trace().requests(watched.client(), mark) if is_set(r)]
    if sets:
        raise Failed("%s, left alone for %d s, went on setting the radio: %r"
                     % (watched.program.program.name, seconds, sets))


def in_order(got, expected):
    """Whether the expected commands stand in got in this order (others may stand between)."""
    position = 0
    for command in got:
        if position < len(expected) and command == expected[position]:
            position += 1
    return position == len(expected)


def rate(trace, party, since, until):
    """Requests a second of the party between two marks, and the requests seen, by count."""
    requests = trace.requests(party, since, until)
    seconds = (trace.ms(until) - trace.ms(since)) / 1000.0
    names = {}
    for _, request in requests:
        names[request] = names.get(request, 0) + 1
    return len(requests) / seconds if seconds > 0 else 0.0, names


def report_rate(name, trace, party, since, until):
    per_second, names = rate(trace, party, since, until)
    busiest = ", ".join("%s %d" % item for item in sorted(names.items(), key=lambda i: -i[1]))
    print("%s: %.1f requests a second over %.0f s (%s)"
          % (name, per_second, (trace.ms(until) - trace.ms(since)) / 1000.0, busiest))


def set_panel_mode(place, digit):
    """F4 and the mode's digit on the panel, as the operator selects a mode."""
    place.quorvan.keys("F4")
    place.panel_shows(13, 1, " MODE: ")
    place.quorvan.keys(digit)
    place.panel_shows(4, 72, {"1": "LSB", "2": "USB"}[digit])


def run_wsjtx(case, place):
    if case["panel_mode"]:
        set_panel_mode(place, case["panel_mode"])
    started = place.trace().mark()
    since = time.monotonic()
    wsjtx = station.Wsjtx(place.display, case["port"], place.port(case["port"]), case["split"],
                          case["data"], case["tx_audio"])
    try:
        watched = Watched(wsjtx, place, started)
        # It reads the radio and says so in its Status messages.
        wait_for(lambda: any(s.dial == DIAL for s in wsjtx.udp.statuses(since)),
                 station.START_DEADLINE, "a WSJT-X Status with the dial at %d Hz" % DIAL, watched)
        polling = place.trace().mark()
        watched.keep(case["watch"])
        trace = place.trace()
        report_rate("WSJT-X on the %s port (%s, %s)" % (case["port"], case["split"], case["data"]),
                    trace, watched.client(), polling, trace.mark())
        transmitted = place.trace().mark()
        transmit(case, place, wsjtx, watched)
        at_rest(place, watched)
        follow_panel(place, wsjtx, watched)
        trace = place.trace()
        report_rate("WSJT-X on the %s port (%s, %s), from Tune on" % (
            case["port"], case["split"], case["data"]), trace, watched.client(), transmitted,
            trace.mark())
    finally:
        wsjtx.close()


# The last request of each of WSJT-X's polls of the radio, on each port: the PTT read.
POLL_END = {"rigctl": "t", "flrig": "rig.get_ptt"}


def transmit(case, place, wsjtx, watched):
    """Tune on, and off after a few of WSJT-X's polls: the radio's reports while it transmits,
    the commands it got, and where it comes back to."""
    mark = place.trace().mark()
    since = time.monotonic()
    wsjtx.tune()
    wait_for(lambda: any(r.transmitting for r in place.trace().if_reports(mark)),
             station.ACT_DEADLINE, "the radio to report transmitting after Tune", watched)
    # WSJT-X says it transmits, and goes on polling the radio as through a whole transmission.
    wait_for(lambda: any(s.transmitting for s in wsjtx.udp.statuses(since)),
             station.ACT_DEADLINE, "a WSJT-X Status saying it transmits", watched)
    keyed_at = place.trace().mark()
    poll = POLL_END[case["port"]]
    wait_for(lambda: [r for _, r in place.trace().requests(watched.client(), keyed_at)]
             .count(poll) >= 3, station.ACT_DEADLINE, "three of WSJT-X's polls while it "
             "transmits", watched)
    wsjtx.tune()
    wait_for(lambda: "RX;" in place.trace().radio_commands(mark), station.ACT_DEADLINE,
             "RX; after Tune was pressed again", watched)

    def came_back():
        trace = place.trace()
        commands = trace.radio_commands(mark)
        reports = trace.if_reports(mark)
        return (in_order(commands[commands.index("RX;"):], case["released"]) and reports
                and not reports[-1].transmitting and reports[-1].state() == case["after"])
    try:
        wait_for(came_back, station.ACT_DEADLINE, "the radio's state after the release", watched)
    except Failed:
        pass  # what is wrong is told below, from the trace
    trace = place.trace()
    commands = trace.radio_commands(mark)
    reports = trace.if_reports(mark)
    problems = []
    wrong = [r for r in reports if r.transmitting and r.state() != case["on_air"]]
    if wrong:
        problems.append("the radio transmitted as %r, not as (VFO, Hz, mode, split) %r"
                        % (wrong[0], case["on_air"]))
    keyed = commands[:commands.index("TX;") + 1]
    if not in_order(keyed, case["keyed"]):
        problems.append("up to the key the radio got %r, not %r in this order"
                        % (keyed, case["keyed"]))
    released = commands[commands.index("RX;"):]
    if not in_order(released, case["released"]):
        problems.append("from the release on the radio got %r, not %r in this order"
                        % (released, case["released"]))
    if reports[-1].transmitting or reports[-1].state() != case["after"]:
        problems.append("the radio ended as %r, not receiving as %r"
                        % (reports[-1], case["after"]))
    if problems:
        raise Failed("; ".join(problems))


def follow_panel(place, wsjtx, watched):
    """A tuning key on the panel: the radio's new frequency reaches WSJT-X's Status, and WSJT-X
    leaves the radio there (a client that reads back another mode than the one it set puts its
    old frequency back with its mode, undoing the operator's tuning); then it only reads."""
    mark = place.trace().mark()
    since = time.monotonic()
    place.quorvan.keys("Up")
    place.panel_shows(4, 48, " 14.195.01")
    wait_for(lambda: any(s.dial == DIAL + 10 for s in wsjtx.udp.statuses(since)),
             station.ACT_DEADLINE, "a WSJT-X Status with the dial at %d Hz after the panel's "
             "Up key" % (DIAL + 10), watched)
    watched.keep(PANEL_KEPT)
    tuned = "FA%011d;" % (DIAL + 10)
    moved = [c for c in place.trace().radio_commands(mark)
             if c.upper().startswith("FA") and c.upper() != tuned]
    if moved:
        raise Failed("after the panel's Up key to %d Hz the radio was sent %r"
                     % (DIAL + 10, moved))
    if place.panel_text() != panel_text(DIAL + 10):
        raise Failed("after the panel's Up key the panel shows %r, not %r"
                     % (place.panel_text(), panel_text(DIAL + 10)))
    at_rest(place, watched)


# How long the panel's tuning must stand after WSJT-X has followed it, a few of its polls.
PANEL_KEPT = 3


def run_js8call(case, place):
    started = place.trace().mark()
    js8call = station.Js8call(place.display, case["port"], place.port(case["port"]))
    try:
        watched = Watched(js8call, place, started)
        wait_for(lambda: js8call.api.dial() == DIAL, station.START_DEADLINE,
                 "JS8Call to show the dial at %d Hz" % DIAL, watched)
        polling = place.trace().mark()
        # A frequency typed on the panel: A, the megahertz, Enter.
        place.quorvan.keys("A")
        place.panel_shows(13, 2, "ENTER VFO:A FREQUENCY")
        place.quorvan.keys("7.078", "Enter")
        place.panel_shows(4, 48, "  7.078.00")
        wait_for(lambda: js8call.api.dial() == 7078000, station.ACT_DEADLINE,
                 "JS8Call to show the dial at 7078000 Hz after the panel's A 7.078", watched)
        at_rest(place, watched)
        trace = place.trace()
        report_rate("JS8Call on the %s port" % case["port"], trace, watched.client(), polling,
                    trace.mark())
    finally:
        js8call.close()


def panel_text(hz):
    """A frequency as the panel shows it: megahertz, kilohertz and tens of hertz."""
    return "%3d.%03d.%02d" % (hz // 1000000, hz // 1000 % 1000, hz // 10 % 100)


def run_gpredict(case, place):
    started = place.trace().mark()
    gpredict = station.Gpredict(place.display, place.port("rigctl"), case["lo"])
    try:
        gpredict.open_radio_control()
        watched = Watched(gpredict, place, started)
        mark = place.trace().mark()
        gpredict.engage()
        (tune if case["lo"] else refused)(place, gpredict, watched, mark)
    finally:
        gpredict.close()


# The steps of the downlink's kilohertz digit the test takes.
KHZ_STEPS = 3


def frequency_sets(place, watched, since):
    """gpredict's frequency sets after the mark, as (request, Hz), in order; none before it
    has connected."""
    trace = place.trace()
    clients = trace.clients(watched.since)
    return [(r, int(r.split()[1])) for _, r in trace.requests(clients[0], since)
            if r.startswith("F ")] if clients else []


def tune(place, gpredict, watched, mark):
    """Engage sends the downlink's frequency less the converter's, which reaches the radio and
    the panel; each step of the downlink's dial sends the next, which both follow. (Track would
    send its Doppler-corrected frequency only as it changes by a hertz, which near the end of a
    satellite's range takes longer than a test should wait.)"""
    engaged = wait_for(lambda: frequency_sets(place, watched, mark), station.ACT_DEADLINE,
                       "gpredict's frequency after Engage", watched)[0][1]
    for step in range(KHZ_STEPS + 1):
        if step:
            stepped = place.trace().mark()
            gpredict.downlink_khz_up(first=step == 1)
            wait_for(lambda: frequency_sets(place, watched, stepped), station.ACT_DEADLINE,
                     "gpredict's frequency after a step of its dial", watched)
        hz = engaged + 1000 * step
        expected = "FA%011d;" % hz
        wait_for(lambda: expected in place.trace().radio_commands(mark), station.ACT_DEADLINE,
                 "%s on the radio's line" % expected, watched)
        place.panel_shows(4, 48, panel_text(hz))
    # Its polling once the dial rests.
    resting = place.trace().mark()
    at_rest(place, watched)
    trace = place.trace()
    sent = [hz for _, hz in frequency_sets(place, watched, mark)]
    expected = [engaged + 1000 * step for step in range(KHZ_STEPS + 1)]
    if sorted(set(sent)) != expected:
        raise Failed("gpredict sent %r, not %r" % (sent, expected))
    errors = trace.errors(watched.client())
    if errors:
        raise Failed("gpredict's requests were answered with errors: %r" % errors)
    report_rate("gpredict on the rigctl port, engaged, its dial turned", trace, watched.client(),
                mark, resting)
    report_rate("gpredict on the rigctl port, engaged, its dial at rest", trace,
                watched.client(), resting, trace.mark())


def refused(place, gpredict, watched, mark):
    """Without a converter gpredict asks for the satellite's VHF frequency, which the radio
    cannot take: it is refused at once and never sent to the radio, gpredict gives up (it
    disengages and closes its connection), and the panel stays where it was."""
    request, hz = wait_for(lambda: frequency_sets(place, watched, mark), station.ACT_DEADLINE,
                           "gpredict's frequency after Engage", watched)[0]
    wait_for(lambda: request + ": RPRT -1" in place.trace().errors(watched.client()),
             station.ACT_DEADLINE, "gpredict's %d Hz to be refused" % hz, watched)
    wait_for(lambda: "closed by the program" in [t for _, who, m, t in place.trace().lines
                                                 if who == watched.client() and m == "*"],
             station.ACT_DEADLINE, "gpredict to give up and close its connection", watched)
    sent = [c for c in place.trace().radio_commands(mark) if c.startswith(("FA", "FB"))]
    if sent:
        raise Failed("the radio was sent %r for gpredict's %d Hz" % (sent, hz))
    if place.panel_text() != panel_text(DIAL):
        raise Failed("the panel shows %r, not the radio's %r"
                     % (place.panel_text(), panel_text(DIAL)))


def tell_trace(trace):
    """For a failure: what each client of the ports asked to change and the errors it got, and
    what the radio was sent, from the trace."""
    for client in trace.clients():
        sets = ["%d %s" % (ms, r) for ms, r in trace.requests(client) if is_set(r)]
        errors = trace.errors(client)
        if sets or errors:
            print("%s asked: %s" % (client, "; ".join(sets)))
            print("%s was answered with errors: %s" % (client, "; ".join(errors) or "none"))
    print("The radio was sent: " + " ".join(trace.radio_commands()))



RUNS = {"wsjtx": run_wsjtx, "js8call": run_js8call, "gpredict": run_gpredict}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("case", nargs="?", choices=sorted(CASES))
    parser.add_argument("--quorvan")
    parser.add_argument("--list", action="store_true", help="name the cases, one a line")
    args = parser.parse_args()
    if args.list:
        print("\n".join(sorted(CASES)))
        return 0
    if not args.case or not args.quorvan:
        parser.error("a case and --quorvan are needed")
    case = CASES[args.case]
    absent = station.missing(case["program"])
    if absent:
        why = ("needs %s (Debian's %s; .ci/run installs them)"
               % (", ".join(absent), " ".join(station.PACKAGES.get(a, a) for a in absent)))
        if os.environ.get("QUORVAN_REQUIRE_STATION_PROGRAMS"):
            print("FAIL: " + why)
            return 1
        print("SKIP: " + why)
        return SKIP

    # A SIGTERM (ctest's, a user's) ends the run through its clean-up like any failure.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("SIGTERM"))
    started = time.monotonic()
    place = Station(args.quorvan)
    try:
        RUNS[case["program"]](case, place)
    except Exception as failure:  # noqa: BLE001 - whatever went wrong is told with the trace
        print("FAIL: %s: %s" % (args.case, failure if isinstance(failure, Failed) else
                                traceback.format_exc()))
        tell_trace(place.trace())
        return 1
    finally:
        place.close()
    print("%s: as expected (%.1f s)" % (args.case, time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
