#!/usr/bin/env python3
"""Writes the seed corpus of the report file fuzzer into corpus/report_file.

Report files as the writer makes them (version 6 and the older version 5),
and files cut short or with hostile lengths, counts, kinds and pictures.
Run it again after changing a seed; the files are kept in the repository.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "corpus", "report_file")

TEXT, PAGE, RULE, DATE, IMAGE, BITMAP, DEFINITION, END = 12, 15, 16, 17, 25, 26, 30, 31
CHAR_TEXT, STRING_TEXT = 1, 4
RIGHT = 1


def i16(v):
    return struct.pack("<h", v)


def i32(v):
    return struct.pack("<i", v)


def u32(v):
    return struct.pack("<I", v)


def f64(v):
    return struct.pack("<d", v)


def text(s):
    units = s.encode("utf-16-le") + b"\0\0"
    return i32(len(units)) + units


def magic(version):
    return ("ULP%d" % version).encode("utf-16-le")


def header(version, date, program, title, head=(), foot=(), page_height=297.0):
    """head and foot: lists of (layout bytes, data bytes)."""
    out = magic(version) + i32(0) + text(date) + text(program) + text(title)
    out += f64(10) + f64(10) + f64(15) + f64(0) + f64(page_height) + f64(210)
    out += i32(len(head)) + i32(len(foot))
    for layout, _ in list(head) + list(foot):
        out += layout
    for _, data in list(head) + list(foot):
        out += data
    return out


def layout(kind, x, y, w, h, ax=0, ay=None, flags=0, size=8, weight=400, style=90, underline=0, face="Sans"):
    ay = h if ay is None else ay
    return (i32(x) + i32(y) + i32(w) + i32(h) + i32(ax) + i32(ay) + i32(0) + i32(0) + i16(kind) + u32(flags)
            + i32(size) + i32(74) + i32(style) + i32(weight) + i32(underline) + i32(-1) + text(face))


def tail(version, flags=0):
    if version < 6:
        return b""
    return u32(flags) + i32(0) + i32(0) + u32(0x000000FF) + u32(0xFFFFFFFF)


def data(version, kind, s="", integer=0, flags=0):
    return i16(kind) + f64(0) + i32(integer) + text(s) + tail(version, flags)


def picture(version, kind, raw):
    return i16(kind) + f64(0) + i32(0) + i32(len(raw)) + raw + tail(version)


def png(width, height, pad_to=None):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\0" + bytes([40, 90, 160]) * width for _ in range(height))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    idat = chunk(b"IDAT", zlib.compress(rows))
    end = chunk(b"IEND", b"")
    if pad_to is not None:
        room = pad_to - len(out) - len(idat) - len(end) - 12
        out += chunk(b"tEXt", b"Comment\0" + b"x" * (room - 8))
    return out + idat + end


def bmp(width, height, compression=0, bits=24):
    row = (width * bits + 31) // 32 * 4
    pixels = bytes([200, 100, 50] * width + [0] * (row - 3 * width)) * height if bits == 24 else b"\0" * row * height
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + 40 + len(pixels), 0, 0, 54) + info + pixels


def section(version, elements):
    out = data(version, DEFINITION, "", len(elements))
    for element in elements:
        out += element
    return out


def numerical_style(version=6):
    head = [
        (layout(IMAGE, 500, -700, 1000, 1000), picture(version, IMAGE, png(32, 32, pad_to=1116))),
        (layout(TEXT, 1600, 0, 7000, 1200, size=10, weight=700, style=93, underline=1),
         data(version, TEXT, "Numerical Printout")),
        (layout(BITMAP, 1000, 800, 12000, 4500), picture(version, BITMAP, bmp(45, 17))),
        (layout(TEXT, 0, 5850, 2500, 423, flags=RIGHT, weight=700), data(version, TEXT, "Sensor(s):", flags=RIGHT)),
        (layout(TEXT, 2600, 5850, 4500, 423), data(version, TEXT, "A = KYL-18P,100001 (Legacy)")),
    ]
    foot = [
        (layout(RULE, 0, 1200, 19000, 0, 0, 0), data(version, RULE)),
        (layout(TEXT, 0, 700, 11000, 400, size=6), data(version, TEXT, "Halvik MEVA")),
        (layout(PAGE, 12000, 700, 5000, 400, flags=RIGHT, size=6), data(version, PAGE, "Page", flags=RIGHT)),
        (layout(DATE, 6000, 700, 6000, 400, flags=RIGHT, size=6), data(version, DATE, "->", flags=RIGHT)),
    ]
    out = header(version, "24.12.2024  18:30:05", "MEVA", "Numerical Report", head, foot)
    out += section(version, [layout(CHAR_TEXT, 0, 0, 0, 0, 0, 0, flags=RIGHT)])
    out += data(version, CHAR_TEXT, "", flags=RIGHT)
    out += data(version, END)
    return out


def table(rows):
    """A picture section and a nested table of two columns with rules: more than one page."""
    out = header(6, "01.02.2024  10:11:12", "MEVA", "Trace Report", [],
                 [(layout(PAGE, 12000, 700, 5000, 400, flags=RIGHT), data(6, PAGE, "Page", flags=RIGHT))])
    out += section(6, [layout(IMAGE, 1000, 0, 12000, 4500)])
    out += picture(6, IMAGE, png(40, 15))
    out += section(6, [layout(STRING_TEXT, 0, 500, 4500, 423, flags=RIGHT), layout(STRING_TEXT, 4500, 500, 3400, 423)])
    for row in range(rows):
        out += data(6, STRING_TEXT, "row %d" % row, flags=RIGHT) + data(6, STRING_TEXT, "%d dBm" % row)
        if row % 10 == 9:
            out += data(6, RULE)
    out += data(6, END) + data(6, END)
    return out


def empty_report():
    return header(6, "", "", "")


def golden_ab():
    return empty_report() + section(6, [layout(CHAR_TEXT, 0, 0, 1000, 400)]) + data(6, CHAR_TEXT, "ab")


def three_rows():
    out = empty_report() + section(6, [layout(STRING_TEXT, 0, 500, 4500, 423), layout(STRING_TEXT, 4500, 500, 4500, 423)])
    for row in range(1, 4):
        out += data(6, STRING_TEXT, "L%d" % row) + data(6, STRING_TEXT, "R%d" % row)
    return bytearray(out[:8]) + i32(3) + out[12:]


def picture_1116():
    return empty_report() + section(6, [layout(IMAGE, 500, -700, 1000, 1000)]) + picture(6, IMAGE, png(32, 32, 1116))


def with_stream(stream):
    return empty_report() + stream


SEEDS = {
    "golden_ab.ulp": golden_ab(),
    "empty_report.ulp": empty_report(),
    "three_rows.ulp": three_rows(),
    "picture_1116.ulp": picture_1116(),
    "numerical_style.ulp": numerical_style(6),
    "numerical_style_v5.ulp": numerical_style(5),
    "table_pages.ulp": table(150),
    "cut_in_header.ulp": numerical_style(6)[:900],
    "cut_in_row.ulp": numerical_style(6)[:-55],
    "cut_in_layout.ulp": golden_ab()[:-60],
    "wrong_magic.ulp": b"ULP6" + empty_report()[4:],
    "odd_text_length.ulp": magic(6) + i32(0) + i32(3) + b"a\0\0",
    "huge_text_length.ulp": magic(6) + i32(0) + i32(0x7FFFFFFE) + b"\0\0",
    "huge_header_count.ulp": header(6, "", "", "")[:-8] + i32(0x7FFFFFFF) + i32(0),
    "negative_footer_count.ulp": header(6, "", "", "")[:-8] + i32(0) + i32(-1),
    "nan_geometry.ulp": magic(6) + i32(0) + text("") * 3 + f64(10) * 4 + f64(math.nan) + f64(210) + i32(0) * 2,
    "huge_section_count.ulp": with_stream(data(6, DEFINITION, "", 1 << 28)),
    "negative_section_count.ulp": with_stream(data(6, DEFINITION, "", -3)),
    "unknown_kind.ulp": golden_ab() + data(6, 99, "?"),
    "unknown_layout_kind.ulp": with_stream(data(6, DEFINITION, "", 1) + layout(7, 0, 0, 0, 0)),
    "huge_picture_count.ulp": with_stream(section(6, [layout(IMAGE, 0, 0, 1000, 1000)]) + i16(IMAGE) + f64(0)
                                          + i32(0) + i32(0x7FFFFFFF) + b"\1\2\3"),
    "negative_picture_count.ulp": with_stream(section(6, [layout(IMAGE, 0, 0, 1000, 1000)]) + i16(IMAGE)
                                              + f64(0) + i32(0) + i32(-20) + tail(6)),
    "row_without_elements.ulp": with_stream(section(6, []) + data(6, TEXT, "row")),
    "records_before_section.ulp": with_stream(data(6, TEXT, "stray") + section(6, [layout(TEXT, 0, 0, 100, 100)])
                                              + data(6, TEXT, "row")),
    "section_end_first.ulp": with_stream(data(6, END) + golden_ab()[86:]),
    "rle_bmp_picture.ulp": with_stream(section(6, [layout(BITMAP, 0, 0, 1000, 1000)])
                                       + picture(6, BITMAP, bmp(16, 16, compression=1, bits=8))),
    "png_too_wide.ulp": with_stream(section(6, [layout(IMAGE, 0, 0, 1000, 1000)]) + picture(6, IMAGE, png(9000, 1))),
    "extreme_positions.ulp": with_stream(section(6, [layout(TEXT, 0x7FFFFFF0, -0x7FFFFFF0, 0x7FFFFFFF, -5,
                                                            0x7FFFFFFF, 0x7FFFFFFF, flags=0xFFFFFFFF,
                                                            size=-4, weight=12345, style=7)])
                                 + data(6, TEXT, "far", flags=0xFFFFFFFF) * 3 + data(6, RULE) + data(6, TEXT, "x")),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, content in SEEDS.items():
        with open(os.path.join(OUT, name), "wb") as seed:
            seed.write(bytes(content))


if __name__ == "__main__":
    main()
