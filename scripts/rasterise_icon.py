#!/usr/bin/env python3
"""Draws the game's icon (dist/brisal.svg) as the PNG the window and the desktop show.

    scripts/rasterise_icon.py [SVG] [PNG] [SIZE]

Defaults: dist/brisal.svg -> assets/UI/WindowIcon.png at 256 x 256. Run it again after changing the
SVG and commit both. Only Python's standard library is used. The SVG is read as far as the icon
uses it: <rect> (rx), <path> with absolute M, L and Z, flat fills or a <linearGradient>, a stroke
with round joins. Each pixel is sampled 4 x 4 times.
"""

import math
import struct
import sys
import xml.etree.ElementTree as ET
import zlib
from pathlib import Path

NS = {"svg": "http://www.w3.org/2000/svg"}
SUB = 4  # samples per pixel along each axis


def parse_colour(text):
    text = text.strip().lstrip("#")
    if len(text) == 3:
        text = "".join(c * 2 for c in text)
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def parse_path(d):
    """Closed polygons from absolute M/L/Z commands."""
    tokens = d.replace(",", " ").replace("M", " M ").replace("L", " L ").replace("Z", " Z ").split()
    polygons, current, i = [], [], 0
    while i < len(tokens):
        t = tokens[i]
        if t == "M":
            if current:
                polygons.append(current)
            current = [(float(tokens[i + 1]), float(tokens[i + 2]))]
            i += 3
        elif t == "L":
            current.append((float(tokens[i + 1]), float(tokens[i + 2])))
            i += 3
        elif t == "Z":
            polygons.append(current)
            current = []
            i += 1
        else:  # implicit L after a point
            current.append((float(t), float(tokens[i + 1])))
            i += 2
    if current:
        polygons.append(current)
    return polygons


def sample_rows(size, scale, y0, y1):
    """Sample rows (index, y in SVG units) between two SVG heights."""
    n = size * SUB
    lo = max(0, int(math.floor(y0 * scale * SUB)))
    hi = min(n, int(math.ceil(y1 * scale * SUB)) + 1)
    for r in range(lo, hi):
        yield r, (r + 0.5) / (SUB * scale)


def add_span(cover, size, scale, row, xa, xb):
    """Counts the samples of one sample row whose centres lie in [xa, xb)."""
    n = size * SUB
    first = max(0, int(math.ceil(xa * scale * SUB - 0.5)))
    last = min(n, int(math.ceil(xb * scale * SUB - 0.5)))
    base = (row // SUB) * size
    for s in range(first, last):
        cover[base + s // SUB] += 1


def polygon_cover(polygons, size, scale):
    cover = [0] * (size * size)
    ys = [p[1] for poly in polygons for p in poly]
    for row, y in sample_rows(size, scale, min(ys), max(ys)):
        xs = []
        for poly in polygons:
            for (ax, ay), (bx, by) in zip(poly, poly[1:] + poly[:1]):
                if (ay <= y < by) or (by <= y < ay):
                    xs.append(ax + (y - ay) * (bx - ax) / (by - ay))
        xs.sort()
        for xa, xb in zip(xs[0::2], xs[1::2]):
            add_span(cover, size, scale, row, xa, xb)
    return cover


def rounded_rect_cover(x, y, w, h, rx, size, scale):
    cover = [0] * (size * size)
    rx = min(rx, w / 2, h / 2)
    for row, sy in sample_rows(size, scale, y, y + h):
        if not (y <= sy < y + h):
            continue
        dy = max(y + rx - sy, sy - (y + h - rx), 0.0)
        inset = rx - math.sqrt(max(rx * rx - dy * dy, 0.0)) if dy > 0 else 0.0
        add_span(cover, size, scale, row, x + inset, x + w - inset)
    return cover


def stroke_cover(polygons, width, size, scale):
    """Samples within half the width of an edge: round joins and caps."""
    half = width / 2
    cover = [0] * (size * size)
    segments = [(a, b) for poly in polygons for a, b in zip(poly, poly[1:] + poly[:1])]
    xs = [p[0] for poly in polygons for p in poly]
    ys = [p[1] for poly in polygons for p in poly]
    n = size * SUB
    c0 = max(0, int((min(xs) - half) * scale * SUB))
    c1 = min(n, int((max(xs) + half) * scale * SUB) + 2)
    for row, sy in sample_rows(size, scale, min(ys) - half, max(ys) + half):
        for col in range(c0, c1):
            sx = (col + 0.5) / (SUB * scale)
            for (ax, ay), (bx, by) in segments:
                vx, vy = bx - ax, by - ay
                t = max(0.0, min(1.0, ((sx - ax) * vx + (sy - ay) * vy) / (vx * vx + vy * vy)))
                if (sx - ax - t * vx) ** 2 + (sy - ay - t * vy) ** 2 <= half * half:
                    cover[(row // SUB) * size + col // SUB] += 1
                    break
    return cover


def gradient_paint(gradient, bbox, scale):
    """A paint function (pixel x, y) -> colour for a linear gradient in bounding-box units."""
    x1, y1, x2, y2 = (float(gradient.get(k, d)) for k, d in (("x1", 0), ("y1", 0), ("x2", 1), ("y2", 0)))
    stops = [(float(s.get("offset", 0)), parse_colour(s.get("stop-color", "#000")))
             for s in gradient.findall("svg:stop", NS)]
    bx, by, bw, bh = bbox

    def paint(px, py):
        u = ((px + 0.5) / scale - bx) / bw
        v = ((py + 0.5) / scale - by) / bh
        dx, dy = x2 - x1, y2 - y1
        t = ((u - x1) * dx + (v - y1) * dy) / (dx * dx + dy * dy)
        if t <= stops[0][0]:
            return stops[0][1]
        for (o0, c0), (o1, c1) in zip(stops, stops[1:]):
            if t <= o1:
                f = (t - o0) / (o1 - o0) if o1 > o0 else 1.0
                return tuple(a + (b - a) * f for a, b in zip(c0, c1))
        return stops[-1][1]

    return paint


def composite(image, cover, paint, size):
    """Source-over of one shape onto the premultiplied picture."""
    full = SUB * SUB
    for i, c in enumerate(cover):
        if not c:
            continue
        a = c / full
        r, g, b = paint(i % size, i // size)
        pr, pg, pb, pa = image[i]
        image[i] = (r * a + pr * (1 - a), g * a + pg * (1 - a), b * a + pb * (1 - a), a + pa * (1 - a))


def paint_for(value, gradients, bbox, scale):
    if value.startswith("url(#"):
        return gradient_paint(gradients[value[5:-1]], bbox, scale)
    colour = parse_colour(value)
    return lambda _x, _y: colour


def rasterise(svg_path, size):
    root = ET.parse(svg_path).getroot()
    view = [float(v) for v in root.get("viewBox", "0 0 256 256").split()]
    scale = size / view[2]
    gradients = {g.get("id"): g for g in root.iter("{%s}linearGradient" % NS["svg"])}
    image = [(0.0, 0.0, 0.0, 0.0)] * (size * size)
    for element in root:
        tag = element.tag.split("}")[-1]
        if tag == "rect":
            x, y, w, h = (float(element.get(k, 0)) for k in ("x", "y", "width", "height"))
            bbox = (x, y, w, h)
            cover = rounded_rect_cover(x, y, w, h, float(element.get("rx", 0)), size, scale)
            polygons = None
        elif tag == "path":
            polygons = parse_path(element.get("d"))
            xs = [p[0] for poly in polygons for p in poly]
            ys = [p[1] for poly in polygons for p in poly]
            bbox = (min(xs), min(ys), max(xs) - min(xs), max(ys) - min(ys))
            cover = polygon_cover(polygons, size, scale)
        else:
            continue
        fill = element.get("fill", "#000")
        if fill != "none":
            composite(image, cover, paint_for(fill, gradients, bbox, scale), size)
        stroke = element.get("stroke")
        if stroke and polygons:
            cover = stroke_cover(polygons, float(element.get("stroke-width", 1)), size, scale)
            composite(image, cover, paint_for(stroke, gradients, bbox, scale), size)
    return image


def write_png(path, image, size):
    rows = bytearray()
    for y in range(size):
        rows.append(0)
        for r, g, b, a in image[y * size:(y + 1) * size]:
            if a > 0:
                rows += bytes(round(min(1.0, v / a) * 255) for v in (r, g, b))
            else:
                rows += b"\0\0\0"
            rows.append(round(a * 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    Path(path).write_bytes(png)


def main():
    here = Path(__file__).resolve().parent.parent
    svg = sys.argv[1] if len(sys.argv) > 1 else here / "dist" / "brisal.svg"
    png = sys.argv[2] if len(sys.argv) > 2 else here / "assets" / "UI" / "WindowIcon.png"
    size = int(sys.argv[3]) if len(sys.argv) > 3 else 256
    write_png(png, rasterise(svg, size), size)
    print(f"rasterise_icon: {svg} -> {png} ({size} x {size})")


if __name__ == "__main__":
    main()
