#!/usr/bin/env python3
"""Draws the About panel's logo and writes it as assets/logo.ppm.

A wireframe cube is drawn down a vortex into one point, which becomes a null
object's axes gizmo; "VZ" stands below. Pure Python: lines are drawn at four
times the size with soft edges and averaged down for anti-aliasing.

    python3 tools/make_logo.py [output.ppm] [--png preview.png]
"""
import math
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 100, 200
SCALE = 4  # supersampling factor per axis
HI_W, HI_H = WIDTH * SCALE, HEIGHT * SCALE

CENTRE_X = 50.0
SINK = (50.0, 128.0)  # where the cube is drawn in: the null's position


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def hex_colour(text):
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


# ---- background -------------------------------------------------------------

TOP = hex_colour("141b46")
BOTTOM = hex_colour("04050d")
HALO = hex_colour("24407a")


def background(x, y):
    colour = mix(TOP, BOTTOM, min(1.0, y / HEIGHT) ** 0.8)
    # A soft light behind the vortex.
    dx, dy = (x - SINK[0]) / 46.0, (y - 92.0) / 70.0
    light = math.exp(-(dx * dx + dy * dy) * 1.6) * 0.55
    return mix(colour, HALO, light)


# ---- strokes ----------------------------------------------------------------


class Canvas:
    def __init__(self):
        self.pixels = [0.0] * (HI_W * HI_H * 3)
        for hy in range(HI_H):
            for hx in range(HI_W):
                r, g, b = background((hx + 0.5) / SCALE, (hy + 0.5) / SCALE)
                i = (hy * HI_W + hx) * 3
                self.pixels[i:i + 3] = (r, g, b)

    def stroke(self, points, width, paint):
        """Draws a polyline of the given width (in logo pixels) once, so its
        joints are not painted twice. paint(t) gives (colour, alpha) for the
        position t from 0 to 1 along the line."""
        half = width * SCALE / 2.0
        lengths = [0.0]
        for a, b in zip(points, points[1:]):
            lengths.append(lengths[-1] + math.dist(a, b))
        total = lengths[-1] or 1.0
        nearest = {}
        for index, (a, b) in enumerate(zip(points, points[1:])):
            ax, ay = a[0] * SCALE, a[1] * SCALE
            bx, by = b[0] * SCALE, b[1] * SCALE
            reach = half + 1.0
            x0 = max(0, int(min(ax, bx) - reach))
            x1 = min(HI_W - 1, int(max(ax, bx) + reach) + 1)
            y0 = max(0, int(min(ay, by) - reach))
            y1 = min(HI_H - 1, int(max(ay, by) + reach) + 1)
            vx, vy = bx - ax, by - ay
            span = vx * vx + vy * vy or 1e-9
            seg_len = lengths[index + 1] - lengths[index]
            for hy in range(y0, y1 + 1):
                py = hy + 0.5
                for hx in range(x0, x1 + 1):
                    px = hx + 0.5
                    u = ((px - ax) * vx + (py - ay) * vy) / span
                    u = 0.0 if u < 0.0 else 1.0 if u > 1.0 else u
                    d = math.hypot(px - ax - u * vx, py - ay - u * vy)
                    if d > reach:
                        continue
                    key = hy * HI_W + hx
                    if key not in nearest or d < nearest[key][0]:
                        nearest[key] = (d, (lengths[index] + u * seg_len) / total)
        for key, (d, t) in nearest.items():
            coverage = min(1.0, max(0.0, half - d + 0.5))
            if coverage <= 0.0:
                continue
            colour, alpha = paint(t)
            self.blend(key, colour, coverage * alpha)

    def blend(self, key, colour, alpha):
        i = key * 3
        for c in range(3):
            self.pixels[i + c] += (colour[c] - self.pixels[i + c]) * alpha

    def shrink(self):
        """Averages every SCALE by SCALE block into one logo pixel."""
        out = []
        area = SCALE * SCALE
        for y in range(HEIGHT):
            for x in range(WIDTH):
                acc = [0.0, 0.0, 0.0]
                for sy in range(SCALE):
                    row = ((y * SCALE + sy) * HI_W + x * SCALE) * 3
                    for sx in range(SCALE):
                        i = row + sx * 3
                        acc[0] += self.pixels[i]
                        acc[1] += self.pixels[i + 1]
                        acc[2] += self.pixels[i + 2]
                out.append([v / area for v in acc])
        return out


def solid(colour, alpha=1.0):
    return lambda t: (colour, alpha)


def bezier(p0, p1, p2, steps=24):
    points = []
    for i in range(steps + 1):
        t = i / steps
        a, b, c = (1 - t) ** 2, 2 * (1 - t) * t, t * t
        points.append((a * p0[0] + b * p1[0] + c * p2[0], a * p0[1] + b * p1[1] + c * p2[1]))
    return points


def ellipse(cx, cy, rx, ry, start=0.0, end=2 * math.pi, steps=48):
    return [(cx + rx * math.cos(start + (end - start) * i / steps),
             cy + ry * math.sin(start + (end - start) * i / steps)) for i in range(steps + 1)]


# ---- the picture ------------------------------------------------------------

CYAN = hex_colour("62d6ff")
ICE = hex_colour("dff6ff")
WHITE = (1.0, 1.0, 1.0)
AXIS_X = hex_colour("ff5f6d")
AXIS_Y = hex_colour("7dff9a")
AXIS_Z = hex_colour("5c9dff")


def cube_vertices():
    """The cube's corners, turned and seen in slight perspective."""
    yaw, pitch, size = math.radians(35), math.radians(22), 18.0
    centre = (CENTRE_X, 44.0)
    vertices = []
    for corner in range(8):
        x = (corner & 1) - 0.5
        y = ((corner >> 1) & 1) - 0.5
        z = ((corner >> 2) & 1) - 0.5
        x, z = x * math.cos(yaw) - z * math.sin(yaw), x * math.sin(yaw) + z * math.cos(yaw)
        y, z = y * math.cos(pitch) - z * math.sin(pitch), y * math.sin(pitch) + z * math.cos(pitch)
        depth = 1.0 / (1.0 + 0.18 * z)
        vertices.append((centre[0] + x * size * 1.55 * depth,
                         centre[1] + y * size * 1.55 * depth, z))
    return vertices


def draw_cube(canvas):
    vertices = cube_vertices()
    edges = [(a, a | bit) for a in range(8) for bit in (1, 2, 4) if not a & bit]
    # Far edges first and faint, so the near ones cross over them.
    edges.sort(key=lambda e: -(vertices[e[0]][2] + vertices[e[1]][2]))
    for a, b in edges:
        depth = (vertices[a][2] + vertices[b][2]) / 2.0  # -0.7 near .. 0.7 far
        alpha = 0.95 - 0.5 * (depth + 0.7)
        canvas.stroke([vertices[a][:2], vertices[b][:2]], 1.05, solid(mix(CYAN, ICE, 0.35), alpha))
    for x, y, z in vertices:
        canvas.stroke([(x, y), (x + 0.01, y)], 2.4, solid(ICE, 0.9 - 0.4 * (z + 0.7)))
    return vertices


def draw_streams(canvas, vertices):
    """Every corner is pulled down into the sink along a curve."""
    for x, y, z in vertices:
        side = x - CENTRE_X
        control = (CENTRE_X + side * 1.25, y + (SINK[1] - y) * 0.55)
        points = bezier((x, y), control, (SINK[0], SINK[1] - 6.0))

        def paint(t, z=z):
            return mix(CYAN, ICE, t), (0.16 + 0.5 * t * t) * (1.0 - 0.35 * (z + 0.7))
        canvas.stroke(points, 0.7, paint)


def draw_vortex(canvas):
    """Rings of a funnel narrowing into the sink; their back halves fainter."""
    rings = [(84.0, 31.0), (98.0, 22.0), (109.0, 14.5), (117.0, 8.5), (122.5, 4.0)]
    for index, (y, rx) in enumerate(rings):
        ry = rx * 0.2
        t = index / (len(rings) - 1)
        colour = mix(CYAN, ICE, t)
        canvas.stroke(ellipse(CENTRE_X, y, rx, ry, math.pi, 2 * math.pi), 0.8,
                      solid(colour, 0.25 + 0.2 * t))
        canvas.stroke(ellipse(CENTRE_X, y, rx, ry, 0.0, math.pi), 1.0,
                      solid(colour, 0.55 + 0.35 * t))
    # The funnel's two walls.
    for sign in (-1, 1):
        wall = [(CENTRE_X + sign * rx, y) for y, rx in rings] + [(SINK[0], SINK[1] - 3.0)]
        canvas.stroke(wall, 0.8, lambda t: (mix(CYAN, ICE, t), 0.35 + 0.4 * t))


def draw_gizmo(canvas):
    """The null: three axes from the sink, the way Layout shows one."""
    sx, sy = SINK
    length = 15.0
    axes = [((sx + length, sy + 0.0), AXIS_X),
            ((sx, sy - length * 0.95), AXIS_Y),
            ((sx - length * 0.72, sy + length * 0.52), AXIS_Z)]
    for end, colour in axes:
        back = (2 * sx - end[0], 2 * sy - end[1])
        canvas.stroke([back, (sx, sy)], 1.0, lambda t, c=colour: (mix(c, WHITE, 0.15), 0.28 + 0.25 * t))
        canvas.stroke([(sx, sy), end], 1.6, lambda t, c=colour: (mix(WHITE, c, min(1.0, t * 3)), 1.0))
        canvas.stroke([end, end], 3.0, solid(colour))
    canvas.stroke([(sx, sy), (sx, sy)], 4.2, solid(WHITE))


def draw_letters(canvas):
    """"VZ" from straight strokes, lit from above."""
    top, bottom = 158.0, 182.0

    def vertical_paint(points):
        # Colour follows height, not stroke length.
        def paint_at(t, points=points):
            y = points[0][1] + (points[-1][1] - points[0][1]) * t
            return mix(WHITE, CYAN, 0.15 + 0.7 * (y - top) / (bottom - top)), 1.0
        return paint_at

    v = [(27.0, top), (37.0, bottom), (47.0, top)]
    canvas.stroke(v[:2], 3.6, vertical_paint(v[:2]))
    canvas.stroke(v[1:], 3.6, vertical_paint(v[1:][::-1]))
    z = [(54.0, top), (73.0, top), (54.0, bottom), (73.0, bottom)]
    canvas.stroke(z[:2], 3.6, solid(mix(WHITE, CYAN, 0.15)))
    canvas.stroke(z[1:3], 3.6, vertical_paint(z[1:3]))
    canvas.stroke(z[2:], 3.6, solid(mix(WHITE, CYAN, 0.85)))
    # A fine rule under the letters, fading at both ends.
    canvas.stroke([(18.0, 191.0), (82.0, 191.0)], 0.8,
                  lambda t: (CYAN, 0.7 * math.sin(math.pi * t) ** 1.5))


def add_glow(pixels, cx, cy, colour, radius, strength):
    for y in range(max(0, int(cy - 3 * radius)), min(HEIGHT, int(cy + 3 * radius) + 1)):
        for x in range(max(0, int(cx - 3 * radius)), min(WIDTH, int(cx + 3 * radius) + 1)):
            d2 = ((x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2) / (radius * radius)
            g = strength * math.exp(-d2)
            p = pixels[y * WIDTH + x]
            for c in range(3):
                p[c] += colour[c] * g


def frame(pixels):
    """A hairline inner border so the logo sits as a plate on the panel."""
    edge = hex_colour("33468a")
    for x in range(WIDTH):
        for y in (0, HEIGHT - 1):
            pixels[y * WIDTH + x] = list(mix(pixels[y * WIDTH + x], edge, 0.8))
    for y in range(HEIGHT):
        for x in (0, WIDTH - 1):
            pixels[y * WIDTH + x] = list(mix(pixels[y * WIDTH + x], edge, 0.8))


def to_bytes(pixels):
    seed = 12345
    out = bytearray()
    for p in pixels:
        for c in range(3):
            seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
            dither = (seed >> 16) / 32768.0 - 0.5  # breaks up gradient bands
            value = p[c] * 255.0 + dither
            out.append(max(0, min(255, int(round(value)))))
    return bytes(out)


def render():
    canvas = Canvas()
    draw_vortex(canvas)
    vertices = draw_cube(canvas)
    draw_streams(canvas, vertices)
    draw_gizmo(canvas)
    draw_letters(canvas)
    pixels = canvas.shrink()
    add_glow(pixels, SINK[0], SINK[1], hex_colour("6fc8ff"), 7.0, 0.35)
    add_glow(pixels, SINK[0], SINK[1], WHITE, 2.2, 0.5)
    frame(pixels)
    return to_bytes(pixels)


def write_png(path, data, zoom):
    rows = bytearray()
    for y in range(HEIGHT * zoom):
        rows.append(0)
        src = (y // zoom) * WIDTH * 3
        for x in range(WIDTH * zoom):
            i = src + (x // zoom) * 3
            rows += data[i:i + 3]

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))
    header = struct.pack(">IIBBBBB", WIDTH * zoom, HEIGHT * zoom, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    output = os.path.join(here, "..", "assets", "logo.ppm")
    preview = None
    args = list(argv)
    if "--png" in args:
        at = args.index("--png")
        preview = args[at + 1]
        del args[at:at + 2]
    if args:
        output = args[0]
    data = render()
    with open(output, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (WIDTH, HEIGHT) + data)
    if preview:
        write_png(preview, data, 3)


if __name__ == "__main__":
    main(sys.argv[1:])
