"""Bytes of the item file formats, shared by the fixture makers in this
folder and the fuzz seed maker (fuzz/make_seeds.py): spelled out from the
formats, not taken from the program, so the files they make check it."""

CRLF = "\r\n"


def be(value, n):
    return value.to_bytes(n, "big")


def packet(data):
    """A packet of a raw item file or of the link: ':' and the bytes, then
    the two's complement of their sum."""
    return b":" + data + bytes([(-sum(data)) & 0xFF])


def crlf(lines):
    return "".join(line + CRLF for line in lines).encode("latin-1")


def padded(text, width=8):
    """A name field: the text, then 0xFF up to the width."""
    b = text.encode("latin-1")
    return b + b"\xff" * (width - len(b))


def hex_lines(data):
    """Catalog data lines of 16 bytes each, as upper-case hex."""
    return [data[i:i + 16].hex().upper() for i in range(0, len(data), 16)]


# rk-3100/RKC-5600 line: 48-byte headers, a raw file ends with ":END".

END_B = packet(b"END" + b"\xff" * 45)


def header_b(fmt, dtype, fields):
    """A header: format and data type, the (offset, bytes) fields, 0xFF
    elsewhere."""
    h = bytearray(b"\xff" * 48)
    h[0:3] = fmt.encode()
    h[3] = 0
    h[4:6] = dtype.encode()
    for offset, data in fields:
        h[offset:offset + len(data)] = data
    return bytes(h)


# SYMBOLA RK line: 38-byte headers, a raw file ends with "END1".

END_C = packet(b"END1" + b"\xff" * 34)


def mcs_header(type_number, file_name, option_name, capacity):
    h = bytearray(b"\xff" * 38)
    h[0:4] = b"MCS1"
    h[4] = 0
    h[5:9] = capacity.to_bytes(4, "big")
    h[9] = type_number & 0xFF
    h[10:18] = padded(file_name)
    h[18:26] = padded(option_name)
    return bytes(h)
