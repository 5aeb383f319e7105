"""WSJT-X's UDP messages, as a server of its network protocol reads and writes them: datagrams in
Qt's QDataStream form (big-endian), opening with the magic number 0xadbccbda, the schema and the
message's type; texts as a length and UTF-8 bytes (0xffffffff for none). WSJT-X sends them to the
address of its settings' UDP Server.
"""

import socket
import struct
import threading
import time

MAGIC = 0xADBCCBDA
STATUS = 1


class Reader:
    """The fields of a message, in order."""

    def __init__(self, data):
        self.data, self.at = data, 0

    def take(self, form):
        size = struct.calcsize(form)
        (value,) = struct.unpack_from(form, self.data, self.at)
        self.at += size
        return value

    def text(self):
        length = self.take(">I")
        if length == 0xFFFFFFFF:
            return None
        value = self.data[self.at:self.at + length].decode("utf-8", "replace")
        self.at += length
        return value


class Status:
    """A Status message: what WSJT-X shows of the radio and of itself."""

    def __init__(self, reader):
        self.id = reader.text()
        self.dial = reader.take(">Q")
        self.mode = reader.text()
        self.dx_call = reader.text()
        self.report = reader.text()
        self.tx_mode = reader.text()
        self.tx_enabled = reader.take(">?")
        self.transmitting = reader.take(">?")
        self.decoding = reader.take(">?")
        self.rx_df = reader.take(">I")
        self.tx_df = reader.take(">I")

    def __repr__(self):
        return "Status(dial %d, %s, %s)" % (self.dial, self.mode,
                                           "transmitting" if self.transmitting else "receiving")


def decode(datagram):
    """(type, Status or None) of a datagram; None for what is not WSJT-X's."""
    if len(datagram) < 12:
        return None
    reader = Reader(datagram)
    if reader.take(">I") != MAGIC:
        return None
    reader.take(">I")
    kind = reader.take(">I")
    return kind, (Status(reader) if kind == STATUS else None)


class Server:
    """A UDP server on a port of its own on the loopback (bound before WSJT-X is told of it, so
    no other test can take it meanwhile), collecting WSJT-X's Status messages as they come."""

    def __init__(self):
        self._socket = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self._socket.bind(("127.0.0.1", 0))
        self.port = self._socket.getsockname()[1]
        self._lock = threading.Lock()
        self._statuses = []  # (time, Status)
        self._closing = False
        self._thread = threading.Thread(target=self._receive, daemon=True)
        self._thread.start()

    def _receive(self):
        self._socket.settimeout(0.2)
        while not self._closing:
            try:
                datagram, _ = self._socket.recvfrom(65536)
            except socket.timeout:
                continue
            except OSError:
                return
            message = decode(datagram)
            if message is None:
                continue
            _, status = message
            if status is not None:
                with self._lock:
                    self._statuses.append((time.monotonic(), status))

    def statuses(self, since=0.0):
        """The Status messages received after the given time (time.monotonic())."""
        with self._lock:
            return [s for at, s in self._statuses if at >= since]

    def close(self):
        self._closing = True
        self._thread.join(5)
        self._socket.close()
