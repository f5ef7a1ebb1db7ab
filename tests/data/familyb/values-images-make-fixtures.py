#!/usr/bin/env python3
# Writes the hand-made value and picture fixtures of this folder: a catalog
# file and a raw item file with the same items each. The element bytes are
# spelled out here, not taken from the program, so the files check it.
import os
import sys


HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from recordbytes import END_B as END, be, header_b as header, packet  # noqa: E402


def value_header(dtype, rows, cols, name, group, vtype, length):
    return header("VAL", dtype, [(6, be(rows, 2)), (8, be(cols, 2)), (10, name.encode()),
                                 (18, group.encode()), (26, vtype.encode()), (27, bytes([length]))])


# Long reals (10 bytes): digit 1, digits 2-15, flags/exponent hundreds,
# exponent tens/units (exponent + 100). 0x80 in byte 8: part of a complex
# value that has an imaginary part.
L_1_5 = bytes.fromhex("01500000000000000100")
L_M2 = bytes.fromhex("02000000000000005100")
L_3E10 = bytes.fromhex("03000000000000000110")
C_3_MI = bytes.fromhex("03000000000000008100") + bytes.fromhex("0100000000000000D100")
C_M05_2I = bytes.fromhex("0500000000000000D099") + bytes.fromhex("02000000000000008100")
L_1_25E1 = bytes.fromhex("01250000000000000101")
C_3_4I = bytes.fromhex("03000000000000008100") + bytes.fromhex("04000000000000008100")
L_M6_3 = bytes.fromhex("06300000000000005100")
L_6_3 = bytes.fromhex("06300000000000000100")
L_1 = bytes.fromhex("01000000000000000100")
# Short reals (8 bytes): digit 1 and flags (1 = exponent >= 0, 6 = negative
# and exponent >= 0, 0 = exponent < 0), digits 2-13, exponent (100 - e
# when negative).
S_1 = bytes.fromhex("1100000000000000")
S_2_5 = bytes.fromhex("2150000000000000")
S_M3 = bytes.fromhex("3600000000000000")
S_1EM2 = bytes.fromhex("1000000000000098")

# (header, [(row, column, value bytes, catalog text)])
VALUES = [
    (value_header("LT", 3, 1, "List 1", "FILE1", "R", 10),
     [(1, 1, L_1_5, "1.5"), (2, 1, L_M2, "-2"), (3, 1, L_3E10, "3\\EE+10")]),
    (value_header("LT", 2, 1, "List 2", "FILE1", "C", 10),
     [(1, 1, C_3_MI, "3-\\{i}"), (2, 1, C_M05_2I, "-5\\EE-1+2\\{i}")]),
    (value_header("MT", 2, 2, "Mat A", "", "R", 8),
     [(1, 1, S_1, "1"), (1, 2, S_2_5, "2.5"), (2, 1, S_M3, "-3"), (2, 2, S_1EM2, "1\\EE-2")]),
    (value_header("VM", 1, 1, "A", "", "R", 10), [(1, 1, L_1_25E1, "1.25\\EE+1")]),
    (value_header("VM", 1, 1, "B", "", "C", 10), [(1, 1, C_3_4I, "3+4\\{i}")]),
    (value_header("WD", 1, 1, "Xmin", "Y=Data", "R", 10), [(1, 1, L_M6_3, "-6.3")]),
    (value_header("WD", 1, 1, "Xmax", "Y=Data", "R", 10), [(1, 1, L_6_3, "6.3")]),
    (value_header("WD", 1, 1, "Xscale", "Y=Data", "R", 10), [(1, 1, L_1, "1")]),
]


def name(field):
    return field.split(b"\xff")[0].decode()


def common_lines(h):
    return ["%Header Record", "Format:" + h[0:3].decode(), "Communication SW:%d" % h[3],
            "Data Type:" + h[4:6].decode()]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def values():
    lines, raw = [], b""
    for h, elements in VALUES:
        lines += common_lines(h)
        lines += ["Rows:%d" % int.from_bytes(h[6:8], "big"), "Columns:%d" % int.from_bytes(h[8:10], "big"),
                  "Variable Name:" + name(h[10:18]), "Group Name:" + name(h[18:26]),
                  "Variable Type:" + name(h[26:27]), "Variable Length:%d" % h[27],
                  "Option1:", "Option2:", "Option3:", "Option4:", "%Data Record"]
        raw += packet(h)
        for row, col, value, text in elements:
            lines.append("Value : %d %d %s" % (row, col, text))
            raw += packet(be(row, 2) + be(col, 2) + value)
        lines.append("%End")
    write(os.path.join(HERE, "values-sample.cat"), "".join(l + "\r\n" for l in lines).encode())
    write(os.path.join(HERE, "values-sample.tlv"), raw + END)


def picture():
    height, width = 64, 128
    h = header("IMG", "PC", [(6, be(height, 2)), (8, be(width, 2)), (10, b"Pict1"), (26, b"UL"), (28, b"D"),
                             (29, b"R"), (30, b"H"), (31, be(1, 2)), (33, be(1, 2))])
    # A frame with a diagonal.
    plane = bytearray(height * width // 8)
    for y in range(height):
        for x in range(width):
            if y in (0, height - 1) or x in (0, width - 1) or x == 2 * y:
                plane[y * 16 + x // 8] |= 0x80 >> (x % 8)
    lines = common_lines(h) + ["Height:%d" % height, "Width:%d" % width, "Data Name:Pict1", "Group Name:",
                               "Start Position:UL", "Direction:D", "Byte Direction:R", "Bit Weight:H",
                               "Colors:1", "Sheets:1", "Option1:", "Option2:", "Option3:", "Option4:",
                               "%Data Record", "Sheet:1", "Color:1"]
    lines += [plane[i:i + 16].hex().upper() for i in range(0, len(plane), 16)]
    lines.append("%End")
    write(os.path.join(HERE, "images-picture.cat"), "".join(l + "\r\n" for l in lines).encode())
    write(os.path.join(HERE, "images-picture.tlv"), packet(h) + packet(be(1, 2) + be(1, 2) + bytes(plane)) + END)


values()
picture()
