#!/usr/bin/env python3
"""Writes the seed corpus of every fuzz target into OUT/<target>/ (default
seeds/): the committed seeds and test fixtures that fit the target, and
generated files of many well-formed records of one kind, so that the paths
that grow with the number of entries (merging many entries into one item,
long program texts, full CSV grids) are reached from the first run.

The bytes are spelled out here from the file formats, as the fixture makers
in tests/data do, not taken from the program.

    python3 fuzz/make_seeds.py build-fuzz/seeds
"""
import os
import shutil
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
FUZZ = os.path.join(ROOT, "fuzz")
DATA = os.path.join(ROOT, "tests", "data")
sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, DATA)
from recordbytes import END_B, END_C, be, crlf, header_b, hex_lines, mcs_header, packet, padded  # noqa: E402

# ---------------------------------------------------------------------------
# rk-3100/RKC-5600 line (48-byte headers, ":END" ends a raw file)

# Long reals (10 bytes) with their catalog text.
LONG_REALS = [
    (bytes.fromhex("01500000000000000100"), "1.5"),
    (bytes.fromhex("02000000000000005100"), "-2"),
    (bytes.fromhex("03000000000000000110"), "3\\EE+10"),
    (bytes.fromhex("06300000000000005100"), "-6.3"),
    (bytes.fromhex("01000000000000000100"), "1"),
]


def common_b(fmt, dtype):
    return ["%Header Record", "Format:" + fmt, "Communication SW:0", "Data Type:" + dtype]


def program_b(name, group, i):
    # A+<i>->A, then "<name>" on its own line: small and all different.
    digits = str(i).encode()
    data = b"A\x89" + digits + b"\x0eA\x0d\"" + name.encode() + b"\"\xff"
    text = ["A+%d\\->A" % i, '"%s"' % name]
    h = header_b("TXT", "PG", [(6, be(len(data) + 2, 4)), (10, name.encode()), (18, group.encode())])
    lines = common_b("TXT", "PG") + ["Capacity:%d" % (len(data) + 2), "File Name:" + name,
                                     "Group Name:" + group, "Password:", "Option1:", "Option2:",
                                     "Option3:", "Option4:", "%Data Record"] + text + ["%End"]
    return lines, packet(h) + packet(data)


def value_b(dtype, name, group, elements, rows, columns):
    h = header_b("VAL", dtype, [(6, be(rows, 2)), (8, be(columns, 2)), (10, name.encode()),
                                (18, group.encode()), (26, b"R"), (27, bytes([10]))])
    lines = common_b("VAL", dtype) + ["Rows:%d" % rows, "Columns:%d" % columns, "Variable Name:" + name,
                                      "Group Name:" + group, "Variable Type:R", "Variable Length:10",
                                      "Option1:", "Option2:", "Option3:", "Option4:", "%Data Record"]
    raw = packet(h)
    for row, column, (value, text) in elements:
        lines.append("Value : %d %d %s" % (row, column, text))
        raw += packet(be(row, 2) + be(column, 2) + value)
    return lines + ["%End"], raw


def list_b(name, group, i):
    return value_b("LT", name, group, [(1, 1, LONG_REALS[i % len(LONG_REALS)])], 1, 1)


def long_list_b(name, group, n):
    return value_b("LT", name, group, [(r + 1, 1, LONG_REALS[r % len(LONG_REALS)]) for r in range(n)], n, 1)


def matrix_b(name, rows, columns):
    elements = [(r + 1, c + 1, LONG_REALS[(r + c) % len(LONG_REALS)]) for r in range(rows) for c in range(columns)]
    return value_b("MT", name, "", elements, rows, columns)


def function_b(name, i):
    data = b"X\xa8" + str(i % 9 + 1).encode() + b"\xff"
    h = header_b("FNC", "GF", [(6, be(len(data) + 2, 4)), (10, name.encode()), (17, b"=")])
    lines = common_b("FNC", "GF") + ["Capacity:%d" % (len(data) + 2), "Function Name:" + name, "Mark:=",
                                     "Group Name:", "Option1:", "Option2:", "Option3:", "%Data Record",
                                     "X^%d" % (i % 9 + 1), "%End"]
    return lines, packet(h) + packet(data)


def memory_b(name, size, seed):
    data = bytes(((i * seed) % 251) for i in range(size))
    h = header_b("MEM", "GM", [(6, be(size + 2, 4)), (10, name.encode()), (26, b"RK3100")])
    lines = common_b("MEM", "GM") + ["Capacity:%d" % (size + 2), "Data Name:" + name, "Group Name:",
                                     "Model:RK3100", "Option1:", "Option2:", "Option3:", "Option4:",
                                     "%Data Record"]
    lines += hex_lines(data)
    return lines + ["%End"], packet(h) + packet(data)


# ---------------------------------------------------------------------------
# SYMBOLA RK line (38-byte headers, "END1" ends a raw file)

ELEMENTS_C = [
    (bytes.fromhex("100150") + bytes(6), "1.5"),
    (bytes.fromhex("6011") + bytes(7), "-1\\EE1"),
    (bytes.fromhex("1003") + bytes(7), "3"),
    (bytes.fromhex("099150") + bytes(6), "1.5\\EE-1"),
    (bytes.fromhex("10") + bytes(8), "0"),
]


def mcs(type_number, file_name, option_name, data, data_type, data_lines):
    h = mcs_header(type_number, file_name, option_name, len(data))
    lines = ["%Header Record", "Format:MCS1", "Type Number:%d" % type_number, "File Name:" + file_name,
             "Option Name:" + option_name, "Communication SW:0", "Capacity:%d" % len(data),
             "Data Type:" + data_type, "%Data Record"] + data_lines + ["%End"]
    raw = packet(h) + (packet(data) if data else b"")
    return lines, raw


def program_c(name, i):
    digits = str(i).encode()
    tokens = b"A\x89" + digits + b"\x0eA\x0d\"" + name.encode() + b"\""
    data = bytes(8) + b"\x00\x00" + tokens + b"\x00"
    return mcs(1, name, "", data, "PG", ["Password:", "BaseN:0", "A+%d\\->A" % i, '"%s"' % name])


def list_c(list_file, number, title, values):
    data = padded(title) + len(values).to_bytes(2, "little") + b"\xff" * 4 + b"".join(v for v, _ in values)
    lines = ["File Name:" + title, "Elements:%d" % len(values)]
    lines += ["Value : %d %s" % (i, text) for i, (_, text) in enumerate(values)]
    return mcs(5, "%dLIST%d" % (list_file, number), "FILE%02d" % list_file if list_file > 1 else "",
               data, "LT", lines)


def matrix_c(letter, rows, columns):
    values = [ELEMENTS_C[(r + c) % len(ELEMENTS_C)] for r in range(rows) for c in range(columns)]
    data = padded(letter) + rows.to_bytes(2, "little") + columns.to_bytes(2, "little") + b"\xff" * 4
    data += b"".join(v for v, _ in values)
    lines = ["File Name:" + letter, "Rows:%d" % rows, "Columns:%d" % columns]
    lines += ["Value : %d %d %s" % (k // columns, k % columns, values[k][1]) for k in range(len(values))]
    return mcs(6, "MAT_" + letter, "", data, "MT", lines)


def hex_memory_c(name, size, seed):
    data = bytes(((i * seed) % 251) for i in range(size))
    return mcs(254, name, "", data, "DM", hex_lines(data))


# ---------------------------------------------------------------------------
# Documents of many records of one kind


def document(records, end):
    cat, raw = [], b""
    for lines, r in records:
        cat += lines
        raw += r
    return crlf(cat), raw + end


def scaled_documents():
    """(stem, catalog bytes, raw bytes) of both lines."""
    b = [
        ("rk-programs-350", [program_b("P%d" % i, "", i) for i in range(350)]),
        ("rk-programs-group-4000", [program_b("P%d" % i, "GRP1", i) for i in range(4000)]),
        ("rk-lists-2000", [list_b("L%d" % i, "FILE1", i) for i in range(2000)]),
        ("rk-functions-1000", [function_b("Y%d" % i, i) for i in range(1000)]),
        ("rk-memories-500", [memory_b("M%d" % i, 20 + i % 40, i % 7 + 1) for i in range(500)]),
        ("rk-list-999", [long_list_b("List 1", "FILE1", 999)]),
        ("rk-matrix-30x30", [matrix_b("Mat A", 30, 30)]),
        # The same program many times: each replaces the one before.
        ("rk-program-again-1000", [program_b("SAME", "", i) for i in range(1000)]),
    ]
    c = [
        ("symbola-programs-350", [program_c("P%d" % i, i) for i in range(350)]),
        ("symbola-programs-4000", [program_c("P%d" % i, i) for i in range(4000)]),
        ("symbola-lists-2000", [list_c(i % 6 + 1, i // 6 + 1, "L%d" % i, [ELEMENTS_C[i % len(ELEMENTS_C)]])
                                for i in range(2000)]),
        ("symbola-memories-500", [hex_memory_c("D_MEM%d" % i, 20 + i % 40, i % 7 + 1) for i in range(500)]),
        ("symbola-list-999", [list_c(1, 1, "LONG", [ELEMENTS_C[i % len(ELEMENTS_C)] for i in range(999)])]),
        ("symbola-matrix-30x30", [matrix_c("A", 30, 30)]),
        ("symbola-program-again-1000", [program_c("SAME", i) for i in range(1000)]),
    ]
    for stem, records in b:
        yield (stem,) + document(records, END_B)
    for stem, records in c:
        yield (stem,) + document(records, END_C)


# ---------------------------------------------------------------------------
# Per target


def copy_files(folder, out, suffixes=None, prefix=""):
    if not os.path.isdir(folder):
        return
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if os.path.isfile(path) and (suffixes is None or name.endswith(suffixes)):
            shutil.copyfile(path, os.path.join(out, prefix + name))


def write(out, name, data):
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


def catalog_raw_seeds(out):
    cat = os.path.join(out, "fuzz_catalog")
    raw = os.path.join(out, "fuzz_raw")
    for family in ("familyb", "familyc"):
        copy_files(os.path.join(DATA, family), cat, (".cat",), family + "-")
        copy_files(os.path.join(DATA, family), raw, (".tlv",), family + "-")
    copy_files(os.path.join(FUZZ, "seeds", "familya"), raw, None, "familya-")
    for stem, catalog, stream in scaled_documents():
        write(cat, stem + ".cat", catalog)
        write(raw, stem + ".tlv", stream)


def link_seeds(out):
    """fuzz_receive: one control byte (bit 0 capture, bit 1 the SYMBOLA RK
    line's setup), the calculator's request 0x16, then what it sends."""
    out = os.path.join(out, "fuzz_receive")
    receive_b, capture, receive_c = 0, 1, 2
    request = b"\x16"

    def seed(name, control, stream):
        write(out, name, bytes([control]) + request + stream)

    def frame(data, unsummed=0):
        return b":" + data + bytes([(-sum(data[unsummed:])) & 0xFF])

    def header_a(code, fields=()):
        h = bytearray(code + b"\xff" * (38 - len(code)))
        for offset, value in fields:
            h[offset:offset + len(value)] = value
        return bytes(h)

    def end_a(length):
        return b"\x17" + b"\xff" * (length - 1)

    for family, control in (("familyb", receive_b), ("familyc", receive_c)):
        folder = os.path.join(DATA, family)
        for name in sorted(os.listdir(folder)):
            if name.endswith(".tlv"):
                with open(os.path.join(folder, name), "rb") as f:
                    seed(family + "-" + name, control, f.read())
    # A raw item file is the stream a calculator sends: the many-record
    # documents reach the receive's merging the same way.
    for stem, _, stream in scaled_documents():
        seed(stem, receive_c if stem.startswith("symbola") else receive_b, stream)

    number = bytes([0x10, 0x23, 0x45, 0x67, 0x89, 0x01, 0x23, 0x45, 0x67, 0x01])
    matrix = frame(header_a(b"M1", [(4, b"\x02"), (5, b"\x01")]))
    for row in (1, 2):
        matrix += frame(bytes([0, 0, 1, row]) + number)
    matrix += frame(end_a(14))
    seed("familya-matrix", receive_b, matrix)
    seed("familya-program", receive_b, frame(header_a(b"P1", [(2, be(4, 3))])) + frame(b"\x41\x42\x43\xff"))
    seed("familya-editor", receive_b,
         frame(header_a(b"FN", [(2, be(4, 3)), (7, b"ONE\xff\xff\xff\xff\xff")])) + frame(b"\x31\xff") +
         frame(header_a(b"FN", [(2, be(3, 3)), (7, b"TWO\xff\xff\xff\xff\xff")])) + frame(b"\xff"))
    seed("familya-all", receive_b,
         frame(header_a(b"AL")) + frame(header_a(b"P1", [(2, be(4, 3))])) + frame(b"\x41\xff") +
         frame(header_a(b"BU", [(2, b"TYPEA01")])) + frame(b"\x5a" * 64))
    seed("familya-variables", receive_b,
         frame(header_a(b"AM", [(2, b"R8"), (4, be(2, 2))])) +
         frame(b"\x00\x00" + number[:8]) + frame(b"\x00\x01" + number[:8]))
    plane = bytes(range(64)) * 16
    seed("familya-screen", capture,
         frame(header_a(b"DD", [(2, b"\x40"), (3, b"\x80"), (4, b"\x00"), (5, b"R")])) + frame(plane))
    seed("familya-colour-screen", capture,
         frame(header_a(b"DC", [(2, b"\x40"), (3, b"\x80"), (4, b"\x03"), (5, b"R")])) +
         b"".join(frame(bytes([c]) + bytes(1024), 1) for c in (1, 2, 3)))
    model = bytearray(b"\xff" * 38)
    model[0:4] = b"MDL1"
    model[10:17] = b"038400N"
    with open(os.path.join(DATA, "familyc", "items.tlv"), "rb") as f:
        items_c = f.read()
    # The model packet, answered as is (0x06) or with a speed change (0x15).
    seed("familyc-model-then-items", receive_c, frame(bytes(model)) + b"\x06" + items_c)
    seed("familyc-model-speed-change", receive_c, frame(bytes(model)) + b"\x15" + items_c)


def csv_seeds(out):
    """fuzz_csv_import: byte 0 picks the target (0 matrix, 1 list, 2 list
    file, modulo 3); fuzz_csv_cell: one cell."""
    imp = os.path.join(out, "fuzz_csv_import")
    copy_files(os.path.join(FUZZ, "csv", "seeds"), imp)
    for name in sorted(os.listdir(os.path.join(DATA, "csv"))):
        with open(os.path.join(DATA, "csv", name), "rb") as f:
            body = f.read()
        for target in (0, 1, 2):
            write(imp, "%d-%s" % (target, name), bytes([target]) + body)
    values = ["1", "-2.5", "3E10", "1.5E-3", "0", "-7", "12345678901", "2+3i"]
    # Full grids: 255 rows of a list, of a list file's 20 lists, and of a
    # matrix just below the cell limit.
    grids = [(1, 255, 1), (2, 255, 20), (0, 255, 28), (0, 28, 255)]
    for target, rows, columns in grids:
        body = "".join(",".join(values[(r * columns + c) % 7] for c in range(columns)) + "\r\n"
                       for r in range(rows))
        write(imp, "grid-%d-%dx%d" % (target, rows, columns), bytes([target]) + body.encode())
    cell = os.path.join(out, "fuzz_csv_cell")
    for i, v in enumerate(values + ["-1.25E+99", "9.999999999E-99", "\"4\"", " 5 "]):
        write(cell, "cell-%d" % i, v.encode())


def calctext_seeds(out):
    for target, folder in (("fuzz_number4", "number4"), ("fuzz_number5", "number5"),
                           ("fuzz_token_text", "token_text")):
        copy_files(os.path.join(FUZZ, "calctext", "seeds", folder), os.path.join(out, target))
    # Program texts of both lines (byte 0: bit 0 the SYMBOLA RK tokens, bit
    # 1 that line as the current one); the text is read in one pass, so 2 KB
    # show as much as 20 KB would, at ten times the speed.
    text = "".join("A+%d\\->A\r\n\\If A>0\r\n\\Then \"POS%d\"\r\n\\IfEnd\r\n" % (i, i) for i in range(50))
    for control in (0, 1, 3):
        write(os.path.join(out, "fuzz_token_text"), "program-text-%d" % control, bytes([control]) + text.encode())


def bmp(width, height, bits, pixels, palette=b""):
    info = ((40).to_bytes(4, "little") + width.to_bytes(4, "little") + height.to_bytes(4, "little", signed=True) +
            (1).to_bytes(2, "little") + bits.to_bytes(2, "little") + bytes(4) + len(pixels).to_bytes(4, "little") +
            bytes(8) + (len(palette) // 4).to_bytes(4, "little") + bytes(4))
    offset = 14 + len(info) + len(palette)
    size = offset + len(pixels)
    return b"BM" + size.to_bytes(4, "little") + bytes(4) + offset.to_bytes(4, "little") + info + palette + pixels


def image_seeds(out):
    folder = os.path.join(out, "fuzz_bmp")
    copy_files(os.path.join(FUZZ, "image", "seeds"), folder)
    # Larger pictures: a 256-colour one of 256 x 200 and a 24-bit one.
    palette = b"".join(bytes([i, 255 - i, (i * 7) & 0xFF, 0]) for i in range(256))
    pixels = b"".join(bytes((x + y) & 0xFF for x in range(256)) for y in range(200))
    write(folder, "large8.bmp", bmp(256, 200, 8, pixels, palette))
    pixels = b"".join(bytes([x, y, x ^ y]) for y in range(96) for x in range(128))
    write(folder, "large24.bmp", bmp(128, 96, 24, pixels))
    # Top-down (negative height) 1-bit picture of a calculator screen.
    plane = bytes(((y * 3) ^ x) & 0xFF for y in range(64) for x in range(16))
    write(folder, "screen1-topdown.bmp", bmp(128, -64, 1, plane, b"\xff\xff\xff\x00\x00\x00\x00\x00"))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "seeds"
    targets = ["fuzz_catalog", "fuzz_raw", "fuzz_receive", "fuzz_csv_import", "fuzz_csv_cell",
               "fuzz_number4", "fuzz_number5", "fuzz_token_text", "fuzz_bmp"]
    for t in targets:
        path = os.path.join(out, t)
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
    catalog_raw_seeds(out)
    link_seeds(out)
    csv_seeds(out)
    calctext_seeds(out)
    image_seeds(out)


if __name__ == "__main__":
    main()
