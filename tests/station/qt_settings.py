"""Settings files of Qt programs (WSJT-X, JS8Call): QSettings' ini form, with enum values in the
form Qt writes a variant of a registered type, so that the program reads them as its own."""

import struct


def _escaped(data):
    """Bytes as QSettings writes them inside a value: printable ASCII as it is, \\0 for a zero,
    \\xNN for any other byte, and a hex digit that follows such an escape escaped too (the
    reader would take it as part of the escape)."""
    out = []
    after_hex = False
    for byte in data:
        char = chr(byte)
        if byte == 0:
            out.append("\\0")
            after_hex = False
        elif byte < 0x20 or byte >= 0x7F or char in '\\"' or (after_hex and char in
                                                               "0123456789abcdefABCDEF"):
            out.append("\\x%x" % byte if char not in '\\"' else "\\" + char)
            after_hex = char not in '\\"'
        else:
            out.append(char)
            after_hex = False
    return "".join(out)


def enum(type_name, value):
    """A value of a Q_ENUM type as the program stores it: a user-type QVariant (type 127) with
    the type's name, then the enum's key, each a length and the text with its closing zero."""
    def byte_array(text):
        data = text.encode() + b"\0"
        return struct.pack(">I", len(data)) + data

    return "@Variant(%s)" % _escaped(struct.pack(">I", 127) + byte_array(type_name) +
                                     byte_array(value))


def write_ini(path, groups):
    """Writes {group: {key: text}} as an ini file (the texts as they stand in it)."""
    with open(path, "w") as f:
        for group, values in groups.items():
            f.write("[%s]\n" % group)
            for key, text in values.items():
                f.write("%s=%s\n" % (key, text))
            f.write("\n")
