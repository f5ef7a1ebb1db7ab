#!/usr/bin/env python3
"""Writes the seed corpus of fuzz_receive into the folder given (default
corpus/): the fixture raw item files as a calculator sends them, and a few
hand-made wire-level transfers."""
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
out = sys.argv[1] if len(sys.argv) > 1 else "corpus"
os.makedirs(out, exist_ok=True)

RECEIVE_B, CAPTURE, RECEIVE_C = 0, 1, 2
REQUEST = b"\x16"


def frame(data, unsummed=0):
    return b":" + data + bytes([(-sum(data[unsummed:])) & 0xFF])


def header_a(code, fields=()):
    h = bytearray(code + b"\xff" * (38 - len(code)))
    for offset, value in fields:
        h[offset:offset + len(value)] = value
    return bytes(h)


def big(value, width):
    return value.to_bytes(width, "big")


def end_a(length):
    return b"\x17" + b"\xff" * (length - 1)


def write(name, control, stream):
    with open(os.path.join(out, name), "wb") as f:
        f.write(bytes([control]) + REQUEST + stream)


for family, control in (("familyb", RECEIVE_B), ("familyc", RECEIVE_C)):
    folder = os.path.join(ROOT, "tests", "data", family)
    for name in sorted(os.listdir(folder)):
        if name.endswith(".tlv"):
            with open(os.path.join(folder, name), "rb") as f:
                write(family + "-" + name, control, f.read())

number = bytes([0x10, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45, 0x67, 0x01])
matrix = frame(header_a(b"M1", [(4, b"\x02"), (5, b"\x01")]))
for column in (1,):
    for row in (1, 2):
        matrix += frame(bytes([0, 0, column, row]) + number)
matrix += frame(end_a(14))
write("familya-matrix", RECEIVE_B, matrix)
write("familya-program", RECEIVE_B,
      frame(header_a(b"P1", [(2, big(4, 3))])) + frame(b"\x41\x42\x43\xff"))
write("familya-editor", RECEIVE_B,
      frame(header_a(b"FN", [(2, big(4, 3)), (7, b"ONE\xff\xff\xff\xff\xff")])) + frame(b"\x31\xff") +
      frame(header_a(b"FN", [(2, big(3, 3)), (7, b"TWO\xff\xff\xff\xff\xff")])) + frame(b"\xff"))
write("familya-all", RECEIVE_B,
      frame(header_a(b"AL")) + frame(header_a(b"P1", [(2, big(4, 3))])) + frame(b"\x41\xff") +
      frame(header_a(b"BU", [(2, b"TYPEA01")])) + frame(b"\x5a" * 64))
write("familya-variables", RECEIVE_B,
      frame(header_a(b"AM", [(2, b"R8"), (4, big(2, 2))])) +
      frame(b"\x00\x00" + number[:8]) + frame(b"\x00\x01" + number[:8]))
plane = b"\x01" + bytes(range(64)) * 16
write("familya-screen", CAPTURE,
      frame(header_a(b"DD", [(2, b"\x40"), (3, b"\x80"), (4, b"\x00"), (5, b"R")])) + frame(plane[1:]))
write("familya-colour-screen", CAPTURE,
      frame(header_a(b"DC", [(2, b"\x40"), (3, b"\x80"), (4, b"\x03"), (5, b"R")])) +
      b"".join(frame(bytes([c]) + bytes(1024), 1) for c in (1, 2, 3)))
model = bytearray(b"\xff" * 38)
model[0:4] = b"MDL1"
model[10:17] = b"038400N"
items_c = open(os.path.join(ROOT, "tests", "data", "familyc", "items.tlv"), "rb").read()
# The model packet, answered as is (0x06) or with a speed change (0x15).
write("familyc-model-then-items", RECEIVE_C, frame(bytes(model)) + b"\x06" + items_c)
write("familyc-model-speed-change", RECEIVE_C, frame(bytes(model)) + b"\x15" + items_c)
