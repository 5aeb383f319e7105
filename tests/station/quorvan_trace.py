"""QUORVAN's byte trace (--trace FILE) read back as its header describes it: one line per read or
write, "TIME PARTY MARK BYTES", the bytes escaped with \\\\, \\n, \\r, \\t and \\xNN. From it: what
the program wrote to the radio, the radio's IF reports, and the requests of a port's clients.
"""

import bisect
import re

_LINE = re.compile(r"^\s*(\d+)\s+(\S+)\s+([<>*]) (.*)$")
_ESCAPE = re.compile(r"\\(x[0-9A-Fa-f]{2}|[\\nrt])")
_SIMPLE = {"\\": "\\", "n": "\n", "r": "\r", "t": "\t"}
# An XML-RPC call: its method and the value of its first parameter (of any type).
_CALL = re.compile(r"<methodName>([^<]*)</methodName>\s*(?:<params>\s*<param>\s*<value>\s*"
                   r"(?:<\w+>)?([^<]*))?")

# The radio's mode digits (MD, and the IF report's mode).
MODES = {"1": "LSB", "2": "USB", "3": "CW", "4": "FM", "5": "AM", "6": "FSK", "7": "CW-R",
         "9": "FSK-R"}


def _unescaped(text):
    return _ESCAPE.sub(lambda m: chr(int(m.group(1)[1:], 16)) if m.group(1)[0] == "x"
                       else _SIMPLE[m.group(1)], text)


class IfReport:
    """The radio's IF answer, as far as a test of who transmits where needs it."""

    def __init__(self, text):
        self.text = text
        self.frequency = int(text[2:13])
        self.transmitting = text[28] == "1"
        self.mode = MODES.get(text[29], text[29])
        self.vfo = {"0": "A", "1": "B", "2": "M"}.get(text[30], text[30])
        self.split = text[32] == "1"

    def state(self):
        """(VFO, frequency, mode, split) as a test compares them."""
        return (self.vfo, self.frequency, self.mode, self.split)

    def __repr__(self):
        return "%s (VFO %s, %d Hz, %s, %s, %s)" % (
            self.text, self.vfo, self.frequency, self.mode, "split" if self.split else "simplex",
            "transmitting" if self.transmitting else "receiving")


class Trace:
    """One reading of the trace file: its lines as (ms, party, mark, bytes), in order."""

    def __init__(self, path):
        with open(path, encoding="ascii", errors="replace") as f:
            text = f.read()
        self.lines = []
        for line in text.splitlines():
            match = _LINE.match(line)
            if match:
                self.lines.append((int(match.group(1)), match.group(2), match.group(3),
                                   _unescaped(match.group(4))))

    def mark(self):
        """A point in the trace: what comes after it is taken with a `since` argument."""
        return len(self.lines)

    def ms(self, mark):
        """The time of the last line before the mark, in ms from the program's start."""
        return self.lines[mark - 1][0] if mark else 0

    def stream(self, party, mark, since=0):
        return "".join(b for _, who, m, b in self.lines[since:] if who == party and m == mark)

    def radio_commands(self, since=0):
        """What the program wrote to the radio, command by command, without the queries (of
        its own polls and of the clients' reads) but with TX; and RX;."""
        commands = [c + ";" for c in self.stream("radio", ">", since).split(";")[:-1]]
        return [c for c in commands if len(c) > 3 or c in ("TX;", "RX;")]

    def if_reports(self, since=0):
        answers = self.stream("radio", "<", since).split(";")
        return [IfReport(a) for a in answers if a.startswith("IF") and len(a) == 37]

    def clients(self, since=0):
        """The parties of the shared ports that connected after the mark, in order."""
        seen = []
        for _, who, mark, text in self.lines[since:]:
            if mark == "*" and text == "connected" and who not in seen:
                seen.append(who)
        return seen

    def requests(self, party, since=0, until=None):
        """(ms, request) for each request of a client between two marks: a line on the rigctl
        port; on the XML-RPC port a call's method and the value of its first parameter, if
        any ("rig.set_vfoA 7074000"). A request may stand on several lines of the trace; its
        time is that of its first."""
        text, starts = "", []
        for ms, who, mark, chunk in self.lines[since:until]:
            if who == party and mark == "<":
                starts.append((len(text), ms))
                text += chunk
        found = []
        for match in re.finditer(r"[^\n]*\n" if party.startswith("rigctl#") else _CALL, text):
            at = bisect.bisect_right(starts, (match.start(), float("inf"))) - 1
            request = (match.group(0)[:-1] if party.startswith("rigctl#") else
                       " ".join(g for g in match.group(1, 2) if g))
            found.append((starts[at][1], request))
        return found

    def errors(self, party):
        """The error answers a client got, each after the request it answered: "REQUEST:
        RPRT -N" on the rigctl port, "METHOD: FAULT" (its faultString) on the XML-RPC port."""
        rigctl = party.startswith("rigctl#")
        request_pattern = re.compile(r"([^\n]*)\n" if rigctl else r"<methodName>([^<]*)<")
        error_pattern = re.compile(r"RPRT -\d+(?=\n)" if rigctl else
                                   r"<name>faultString</name>\s*<value>([^<]*)<")
        asked, answered, last, found = "", "", None, []
        for _, who, mark, chunk in self.lines:
            if who != party or mark == "*":
                continue
            if mark == "<":
                asked += chunk
                end = 0
                for match in request_pattern.finditer(asked):
                    last, end = match.group(1), match.end()
                asked = asked[end:]
            else:
                answered += chunk
                end = 0
                for match in error_pattern.finditer(answered):
                    found.append("%s: %s" % (last, match.group(0) if rigctl else match.group(1)))
                    end = match.end()
                answered = answered[end:]
        return found
