#!/usr/bin/env python3
"""Writes the SYMBOLA RK test files of this folder: each item is given once,
as its header fields and data bytes together with the catalog text that
stands for them, and both file forms are produced from that.

  items.tlv / items.cat   a program with a password, a list of list file 2,
                          a complex list, a matrix, a view window, graph
                          function, recursion range and special of "Y=Data",
                          a picture, a dynamic memory pair, an algebra answer
  backup.tlv / backup.cat two memory backups

Run it from anywhere; it writes next to itself.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(HERE))
from recordbytes import hex_lines, mcs_header, packet, padded as name  # noqa: E402
CRLF = "\r\n"


def element(hexbytes):
    b = bytes.fromhex(hexbytes)
    return b + b"\x00" * (9 - len(b))


def mcs_record(header, data_type, data_lines):
    lines = ["%Header Record",
             "Format:MCS1",
             "Type Number:%d" % header[9],
             "File Name:" + header[10:18].split(b"\xff")[0].decode("latin-1"),
             "Option Name:" + header[18:26].split(b"\xff")[0].decode("latin-1"),
             "Communication SW:%d" % header[4],
             "Capacity:%d" % int.from_bytes(header[5:9], "big"),
             "Data Type:" + data_type,
             "%Data Record"]
    return lines + data_lines + ["%End"]


class Fixture:
    def __init__(self):
        self.raw = b""
        self.text = []

    def mcs(self, type_number, file_name, option_name, data, data_type, data_lines):
        header = mcs_header(type_number, file_name, option_name, len(data))
        self.raw += packet(header)
        if data:
            self.raw += packet(data)
        self.text += mcs_record(header, data_type, data_lines)

    def other(self, header, data, lines):
        self.raw += packet(header)
        if data:
            self.raw += packet(data)
        self.text += lines

    def write(self, stem):
        end = b"END1" + b"\xff" * 34
        with open(os.path.join(HERE, stem + ".tlv"), "wb") as f:
            f.write(self.raw + packet(end))
        with open(os.path.join(HERE, stem + ".cat"), "wb") as f:
            f.write("".join(line + CRLF for line in self.text).encode("latin-1"))


# Elements of the SYMBOLA RK line as the number parser makes them.
ONE = element("1001")
TWO = element("1002")
THREE = element("1003")
FOUR = element("1004")
FIVE = element("1005")
ZERO = element("10")
ONE_POINT_FIVE = element("100150")      # 1.5
MINUS_TEN = element("6011")             # -1\EE1
TEN = element("1011")                   # 1\EE1
MINUS_FIVE = element("6005")            # -5
POINT_15 = element("099150")            # 1.5\EE-1
POINT_1 = element("0991")               # 1\EE-1
SIX_28 = element("100628")              # 6.28


def items():
    f = Fixture()

    # Program PROG1, password "AB": 1->A, newline, newline, A+1->A, Disp,
    # and the final 0 byte.
    tokens = b"1\x0eA\x0d\x0dA\x891\x0eA\x0c"
    data = b"AB" + b"\x00" * 6 + b"\x00\x00" + tokens + b"\x00"
    f.mcs(1, "PROG1", "", data, "PG",
          ["Password:AB", "BaseN:0", "1\\->A", "", "A+1\\->A\\Disp\\@00"])

    # List 1 of list file 2: 1.5, -10, 0.
    data = name("ABC") + b"\x03\x00" + b"\xff" * 4 + ONE_POINT_FIVE + MINUS_TEN + ZERO
    f.mcs(5, "2LIST1", "FILE02", data, "LT",
          ["File Name:ABC", "Elements:3", "Value : 0 1.5", "Value : 1 -1\\EE1", "Value : 2 0"])

    # A complex list of the current list file: 1+2i, 3+0i.
    data = (name("CPLX") + b"\x02\x00" + b"\xff" * 4 +
            bytes([0x90]) + ONE[1:] + bytes([0x90]) + THREE[1:] + TWO + ZERO)
    f.mcs(5, "1LIST2", "", data, "LT",
          ["File Name:CPLX", "Elements:2", "Value : 0 1+2\\{i}", "Value : 1 3+0\\{i}"])

    # Matrix A, 2 x 2.
    data = name("A") + b"\x02\x00\x02\x00" + b"\xff" * 4 + ONE + TWO + THREE + FOUR
    f.mcs(6, "MAT_A", "", data, "MT",
          ["File Name:A", "Rows:2", "Columns:2",
           "Value : 0 0 1", "Value : 0 1 2", "Value : 1 0 3", "Value : 1 1 4"])

    # View window of "Y=Data".
    values = [("Xmin ", MINUS_TEN, "-1\\EE1"), ("Xmax ", TEN, "1\\EE1"), ("Xscale ", ONE, "1"),
              ("Xdot ", POINT_15, "1.5\\EE-1"), ("Ymin ", MINUS_FIVE, "-5"), ("Ymax ", FIVE, "5"),
              ("Yscale ", ONE, "1"), ("Tthetamin ", ZERO, "0"), ("Tthetamax ", SIX_28, "6.28"),
              ("Tthetaptch ", POINT_1, "1\\EE-1"), ("XdotDual ", ZERO, "0")]
    f.mcs(5, "VWIN", "Y=Data", b"".join(v for _, v, _ in values), "WD",
          [label + text for label, _, text in values])

    # Graph function Y1 = X+1 of "Y=Data": type 0x0108 (the letter Y), select
    # 1, colour 0; the calculator names graph functions by their number.
    f.mcs(2, "1", "Y=Data", b"\x08\x01\x01\x00X\x891\x00", "GF",
          ["GraphType:108", "SelectInfo:1", "ColorInfo:0", "X+1"])

    # Recursion range.
    labels = ["Start ", "End ", "a0 ", "b0 ", "c0 ", "a1 ", "b1 ", "c1 ", "a2 ", "b2 ", "c2 ",
              "anStart ", "bnStart ", "cnStart "]
    values = [(ONE, "1"), (TEN, "1\\EE1"), (ONE, "1"), (TWO, "2"), (THREE, "3")] + \
             [(ZERO, "0")] * 6 + [(ONE, "1"), (ZERO, "0"), (ZERO, "0")]
    f.mcs(254, "RECRG", "Y=Data", b"".join(v for v, _ in values), "RR",
          [label + text for label, (_, text) in zip(labels, values)])

    # Special setting of "Y=Data": number 1, recursion type data 0.
    header = bytearray(b"\xff" * 38)
    header[0:4] = b"SET1"
    header[4] = 1
    header[5] = 0
    header[6:14] = name("Y=Data")
    f.other(bytes(header), b"",
            ["%Header Record", "Format:SET1", "Type Number:", "File Name:", "Option Name:Y=Data",
             "Number:1", "RecrTypeData:0", "%Data Record", "%End"])

    # Picture: 2048 bytes, two halves of 64 lines.
    data = bytes((i * 7 + (i >> 8)) & 0xFF for i in range(2048))
    f.mcs(7, "PICT1", "", data, "PC", hex_lines(data[:1024]) + [""] + hex_lines(data[1024:]))

    # Dynamic memory and dynamic graph memory.
    data = bytes(range(20))
    f.mcs(254, "D_MEM1", "", data, "DM", hex_lines(data))
    data = bytes(0xF0 - i for i in range(40))
    f.mcs(254, "D_MEMG1", "", data, "DMG", hex_lines(data))

    # Algebra answer 2X+1.
    f.mcs(254, "ANS", "", b"2X\x891\x00", "AAM", ["2X+1"])
    f.write("items")


def backup():
    f = Fixture()
    for memory, data in (("MAIN", bytes(range(20))), ("SETU", bytes(range(0xA0, 0xA8)))):
        header = bytearray(b"\xff" * 38)
        header[0:4] = b"BKU1"
        header[4:8] = memory.encode()
        header[8:12] = len(data).to_bytes(4, "big")
        f.other(bytes(header), data,
                ["%Header Record", "Format:BKU1", "Type Number:", "File Name:", "Option Name:",
                 "Memory Type:" + memory, "Capacity:%d" % len(data), "%Data Record"] +
                hex_lines(data) + ["%End"])
    f.write("backup")


if __name__ == "__main__":
    items()
    backup()
