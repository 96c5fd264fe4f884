#!/usr/bin/env python3
# Writes tiny.ttf to standard output: the smallest TrueType font FreeType
# opens, for tests and as a fuzzing seed. Glyphs: .notdef (empty), "A" a box
# 500 x 700 units, " " a blank, "W" a box 32000 units a side, far larger
# than any letter; kerning "A" "A" -100 units; 1000 units to the em.
import struct, sys
UPEM = 1000
def glyph_box(x0, y0, x1, y1):
    # one contour, 4 on-curve points, coordinates as shorts
    flags = bytes([1, 1, 1, 1])
    pts = [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]
    xs = b''; ys = b''; px = py = 0
    for x, y in pts:
        xs += struct.pack('>h', x - px); ys += struct.pack('>h', y - py); px, py = x, y
    data = struct.pack('>hhhhh', 1, x0, y0, x1, y1) + struct.pack('>H', 3) + struct.pack('>H', 0) + flags + xs + ys
    if len(data) % 2: data += b'\0'
    return data
glyphs = [b'', glyph_box(50, 0, 550, 700), b'', glyph_box(0, 0, 32000, 32000)]
advances = [500, 600, 300, 32000]
glyf = b''.join(glyphs)
offs = [0]
for g in glyphs: offs.append(offs[-1] + len(g))
loca = b''.join(struct.pack('>I', o) for o in offs)
head = struct.pack('>IIIIHHqqhhhhHHhhh', 0x00010000, 0x00010000, 0, 0x5F0F3CF5, 0, UPEM, 0, 0, 0, 0, 32000, 32000, 0, 8, 2, 1, 0)
hhea = struct.pack('>IhhhHhhhhhhhhhhhH', 0x00010000, 800, -200, 0, 32000, 0, 0, 32000, 1, 0, 0, 0, 0, 0, 0, 0, len(glyphs))
maxp = struct.pack('>IHHHHHHHHHHHHHH', 0x00010000, len(glyphs), 4, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0)
hmtx = b''.join(struct.pack('>Hh', a, 0) for a in advances)
# cmap format 4: ' ' -> 2, 'A' -> 1, 'W' -> 3
segs = [(0x20, 0x20, 2), (0x41, 0x41, 1), (0x57, 0x57, 3), (0xFFFF, 0xFFFF, 1)]
n = len(segs)
ends = b''.join(struct.pack('>H', e) for s, e, g in segs)
starts = b''.join(struct.pack('>H', s) for s, e, g in segs)
deltas = b''.join(struct.pack('>H', (g - s) & 0xFFFF) for s, e, g in segs)
ranges = b''.join(struct.pack('>H', 0) for _ in segs)
sub = struct.pack('>HHHHHHH', 4, 0, 0, n * 2, 4, 1, 0) + ends + b'\0\0' + starts + deltas + ranges
sub = sub[:2] + struct.pack('>H', len(sub)) + sub[4:]
cmap = struct.pack('>HHHHI', 0, 1, 3, 1, 12) + sub
# kern format 0: A A -> -100
kern = struct.pack('>HH', 0, 1) + struct.pack('>HHH', 0, 6 + 8 + 6, 1) + struct.pack('>HHHH', 1, 6, 0, 0) + struct.pack('>HHh', 1, 1, -100)
tables = {b'cmap': cmap, b'glyf': glyf, b'head': head, b'hhea': hhea, b'hmtx': hmtx, b'kern': kern, b'loca': loca, b'maxp': maxp}
tags = sorted(tables)
out = struct.pack('>IHHHH', 0x00010000, len(tags), 64, 3, len(tags) * 16 - 64)
offset = 12 + 16 * len(tags)
body = b''
for t in tags:
    d = tables[t]
    out += struct.pack('>4sIII', t, 0, offset + len(body), len(d))
    body += d + b'\0' * ((4 - len(d) % 4) % 4)
sys.stdout.buffer.write(out + body)
