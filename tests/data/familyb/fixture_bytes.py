# The bytes both fixture scripts of this folder build on: a 48-byte header
# of the line, big-endian numbers, a packet with its checksum and the end
# packet of a transfer.

END = b":END" + b"\xff" * 45 + b"\x56"


def header(fmt, dtype, fields):
    h = bytearray(b"\xff" * 48)
    h[0:3] = fmt.encode()
    h[3] = 0
    h[4:6] = dtype.encode()
    for offset, data in fields:
        h[offset:offset + len(data)] = data
    return bytes(h)


def be(value, n):
    return value.to_bytes(n, "big")


def packet(data):
    return b":" + data + bytes([(-sum(data)) & 0xFF])
