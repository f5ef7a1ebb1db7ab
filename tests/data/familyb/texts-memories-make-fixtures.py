#!/usr/bin/env python3
# Writes the hand-made text, function and memory fixtures of this folder,
# each as a catalog file and a raw item file with the same items, and the
# whole-document fixture that adds the value and picture fixtures (made by
# values-images-make-fixtures.py, run that first). Bytes and lines are
# spelled out here, not taken from the program, so the files check it.
import os

from fixture_bytes import END, be, header, packet

HERE = os.path.dirname(os.path.abspath(__file__))
PART = 65000


def record_packet(parts):
    # Parts of 32767 bytes or more add their plain sum, shorter ones its
    # two's complement; negated at the end only when the last part is long.
    check = 0
    for p in parts:
        check = (check + sum(p)) if len(p) >= 32767 else (check - sum(p))
    if len(parts[-1]) >= 32767:
        check = -check
    return b":" + b"".join(parts) + bytes([check & 0xFF])


def crlf(lines):
    return "".join(l + "\r\n" for l in lines).encode("latin-1")


def common(fmt, dtype):
    return ["%Header Record", "Format:" + fmt, "Communication SW:0", "Data Type:" + dtype]


# (file name, group, token bytes ended by 0xFF, escape text of the data)
PROGRAMS = [
    ("HELLO", "", b'"HELLO"\x0d?\x0eA\x0d\xf7\x00A>0\x0d\xf7\x01"POS"\x0d\xf7\x03\xff',
     ['"HELLO"', "?\\->A", "\\If A>0", '\\Then "POS"', "\\IfEnd"]),
    ("LOOP", "GRP1", b"\xf7\x041\x0e" b"I\xf7\x052\x0d\xf7\x07\xff",
     ["\\For 1\\->I \\To 2", "\\Next "]),
]
# (type, name, mark, token bytes, escape text)
FUNCTIONS = [
    ("GF", "Y1", b"=", b"X\xa82\xff", "X^2"),
    ("GF", "r2", b"\xff", b"3\xff", "3"),  # no mark: "Mark:" stays empty
]


def text_item(fmt, dtype, name, group, data, text_lines, option_lines):
    h = header(fmt, dtype, [(6, be(len(data) + 2, 4)), (10, name.encode()), (18, group.encode())])
    lines = common(fmt, dtype) + ["Capacity:%d" % (len(data) + 2), "File Name:" + name,
                                  "Group Name:" + group, "Password:"] + option_lines
    return h, lines + ["%Data Record"] + text_lines + ["%End"], packet(h) + packet(data)


def program(name, group, data, text_lines):
    return text_item("TXT", "PG", name, group, data, text_lines,
                     ["Option1:", "Option2:", "Option3:", "Option4:"])


def function(dtype, name, mark, data, text):
    h = header("FNC", dtype, [(6, be(len(data) + 2, 4)), (10, name.encode()), (17, mark)])
    mark_text = "" if mark == b"\xff" else mark.decode()
    lines = common("FNC", dtype) + ["Capacity:%d" % (len(data) + 2), "Function Name:" + name,
                                    "Mark:" + mark_text, "Group Name:", "Option1:", "Option2:",
                                    "Option3:", "%Data Record", text, "%End"]
    return lines, packet(h) + packet(data)


def memory(dtype, name, size, seed, option=None):
    data = bytes(((i * seed) % 251) for i in range(size))
    fields = [(6, be(size + 2, 4)), (10, name.encode()), (26, b"RK3100")]
    if option is not None:
        fields.append((33, option))
    h = header("MEM", dtype, fields)
    lines = common("MEM", dtype) + ["Capacity:%d" % (size + 2), "Data Name:" + name, "Group Name:",
                                    "Model:RK3100"]
    if option is not None:
        lines.append("Option:" + option.hex().upper())
    else:
        lines += ["Option1:", "Option2:", "Option3:", "Option4:"]
    lines.append("%Data Record")
    parts = [data[i:i + PART] for i in range(0, size, PART)]
    for p in parts:
        lines += [p[i:i + 16].hex().upper() for i in range(0, len(p), 16)]
    lines.append("%End")
    return lines, packet(h) + record_packet(parts)


def write(path, data):
    with open(os.path.join(HERE, path), "wb") as f:
        f.write(data)


def read(path):
    with open(os.path.join(HERE, path), "rb") as f:
        return f.read()


def texts_memories():
    lines, raw = [], b""
    for name, group, data, text in PROGRAMS:
        _, l, r = program(name, group, data, text)
        lines += l
        raw += r
    _, l, r = text_item("TXT", "FM", "f1", "", b"X\x89" b"1\xff", ["X+1"],
                        ["Option1:", "Option2:", "Option3:", "Option4:"])
    lines += l
    raw += r
    for f in FUNCTIONS:
        l, r = function(*f)
        lines += l
        raw += r
    for l, r in (function("RF", "an", b"=", b"A\xff", "A"), memory("GM", "GMEM1", 300, 7),
                 memory("DM", "DYN", 20, 3),
                 # Two parts: 65000 bytes and a shorter one (the checksum rule).
                 memory("BU", "BACKUP", PART + 300, 11, bytes(range(0, 14 * 17, 17)))):
        lines += l
        raw += r
    write("texts-memories.cat", crlf(lines))
    write("texts-memories.tlv", raw)  # a backup ends the file: no end packet


def whole_document():
    # A program, a list file of two lists, a matrix, variables (one complex),
    # view windows and graph functions of "Y=Data", a picture, a graph
    # memory and a backup, in the order the writer puts them.
    _, cat, raw = program(*PROGRAMS[0])
    cat = crlf(cat)
    cat += read("values-sample.cat")
    raw += read("values-sample.tlv")[:-len(END)]
    for f in FUNCTIONS:  # next to the view windows of the same group
        l, r = function(*f)
        cat += crlf(l)
        raw += r
    cat += read("images-picture.cat")
    raw += read("images-picture.tlv")[:-len(END)]
    for l, r in (memory("GM", "GMEM1", 40, 7), memory("BU", "BACKUP", 100, 11, bytes(14))):
        cat += crlf(l)
        raw += r
    write("whole-document.cat", cat)
    write("whole-document.tlv", raw)


texts_memories()
whole_document()
