#!/usr/bin/env python3
"""Draws the viewer's toolbar icons (32x32 RGBA PNG) into images/viewer/.

Standard library only: a tiny supersampled rasteriser (discs, rings, thick
lines, boxes, polygons) and a PNG writer. Run from the repository root:
    python3 scripts/make_viewer_icons.py
"""
import math
import os
import struct
import zlib

SIZE = 32
SS = 4  # supersampling per axis


class Canvas:
    def __init__(self, size=SIZE):
        self.n = size * SS
        self.size = size
        self.px = [[(0, 0, 0, 0)] * self.n for _ in range(self.n)]

    def _blend(self, x, y, c):
        if 0 <= x < self.n and 0 <= y < self.n:
            r, g, b, a = c
            if a >= 255:
                self.px[y][x] = (r, g, b, 255)
                return
            R, G, B, A = self.px[y][x]
            fa = a / 255.0
            na = fa + (A / 255.0) * (1 - fa)
            if na <= 0:
                return
            mix = lambda s, d: int((s * fa + d * (A / 255.0) * (1 - fa)) / na)
            self.px[y][x] = (mix(r, R), mix(g, G), mix(b, B), int(na * 255))

    def fill(self, inside, c, box=None):
        x0, y0, x1, y1 = box if box else (0, 0, self.size, self.size)
        for y in range(max(0, int(y0 * SS) - 1), min(self.n, int(y1 * SS) + 2)):
            for x in range(max(0, int(x0 * SS) - 1), min(self.n, int(x1 * SS) + 2)):
                if inside((x + 0.5) / SS, (y + 0.5) / SS):
                    self._blend(x, y, c)

    def disc(self, cx, cy, r, c):
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, c, (cx - r, cy - r, cx + r, cy + r))

    def ring(self, cx, cy, r, w, c):
        self.fill(lambda x, y: (r - w / 2) ** 2 <= (x - cx) ** 2 + (y - cy) ** 2 <= (r + w / 2) ** 2, c,
                  (cx - r - w, cy - r - w, cx + r + w, cy + r + w))

    def rect(self, x0, y0, x1, y1, c):
        self.fill(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, c, (x0, y0, x1, y1))

    def line(self, ax, ay, bx, by, w, c):
        dx, dy = bx - ax, by - ay
        L2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / L2))
            px, py = ax + t * dx, ay + t * dy
            return (x - px) ** 2 + (y - py) ** 2 <= (w / 2) ** 2

        self.fill(inside, c, (min(ax, bx) - w, min(ay, by) - w, max(ax, bx) + w, max(ay, by) + w))

    def poly(self, pts, c):
        def inside(x, y):
            res = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    res = not res
                j = i
            return res

        xs = [p[0] for p in pts]
        ys = [p[1] for p in pts]
        self.fill(inside, c, (min(xs), min(ys), max(xs), max(ys)))

    def polyline(self, pts, w, c, closed=False):
        seq = pts + [pts[0]] if closed else pts
        for a, b in zip(seq, seq[1:]):
            self.line(a[0], a[1], b[0], b[1], w, c)

    def png(self):
        rows = []
        for y in range(self.size):
            row = bytearray([0])
            for x in range(self.size):
                acc = [0, 0, 0, 0]
                for sy in range(SS):
                    for sx in range(SS):
                        r, g, b, a = self.px[y * SS + sy][x * SS + sx]
                        acc[0] += r * a
                        acc[1] += g * a
                        acc[2] += b * a
                        acc[3] += a
                if acc[3]:
                    row += bytes([acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], acc[3] // (SS * SS)])
                else:
                    row += bytes([0, 0, 0, 0])
            rows.append(bytes(row))

        def chunk(tag, data):
            return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        ihdr = struct.pack(">IIBBBBB", self.size, self.size, 8, 6, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) +
                chunk(b"IEND", b""))


SKIN = (236, 188, 140, 255)
BODY = (70, 130, 200, 255)
DARK = (40, 40, 48, 255)
WIRE = (30, 170, 90, 255)
WOOD = (190, 130, 70, 255)
GREY = (150, 150, 160, 255)
RED = (220, 50, 40, 255)
YEL = (245, 200, 40, 255)
BLUE = (50, 110, 230, 255)
PURP = (150, 80, 200, 255)


def human(c, col, wire=False):
    if wire:
        c.ring(16, 6, 3.5, 1.6, col)
        c.polyline([(16, 10), (16, 20)], 1.6, col)
        c.polyline([(8, 13), (24, 13)], 1.6, col)
        c.polyline([(16, 20), (10, 29)], 1.6, col)
        c.polyline([(16, 20), (22, 29)], 1.6, col)
        for p in [(16, 10), (16, 20), (8, 13), (24, 13), (10, 29), (22, 29)]:
            c.disc(p[0], p[1], 1.6, col)
    else:
        c.disc(16, 6, 4, SKIN)
        c.poly([(11, 11), (21, 11), (20, 21), (12, 21)], col)
        c.line(11, 12, 6, 20, 3.2, col)
        c.line(21, 12, 26, 20, 3.2, col)
        c.line(14, 20, 11, 29, 3.6, DARK)
        c.line(18, 20, 21, 29, 3.6, DARK)


def table(c, wire=False):
    top = [(4, 14), (18, 9), (28, 13), (14, 18)]
    if wire:
        c.polyline(top, 1.5, WIRE, closed=True)
        for x, y in [(5, 15), (14, 19), (27, 14)]:
            c.line(x, y, x, y + 11, 1.5, WIRE)
        c.polyline([(4, 14), (18, 9), (28, 13)], 1.0, (30, 170, 90, 160))
    else:
        c.poly(top, WOOD)
        c.poly([(4, 14), (14, 18), (14, 20), (4, 16)], (150, 95, 45, 255))
        c.poly([(14, 18), (28, 13), (28, 15), (14, 20)], (120, 75, 35, 255))
        for x, y in [(5, 16), (14, 20), (27, 15)]:
            c.line(x, y, x, y + 10, 2.2, (120, 75, 35, 255))


def wheelchair(c, wire=False):
    col = WIRE if wire else DARK
    w = 1.5 if wire else 2.4
    c.ring(13, 21, 8, w, col)
    if not wire:
        c.ring(13, 21, 5, 1.0, GREY)
    else:
        c.line(5, 21, 21, 21, 1.0, col)
        c.line(13, 13, 13, 29, 1.0, col)
    c.disc(25, 27, 2.5 if not wire else 2.0, col)
    c.line(9, 5, 11, 15, w, col)
    c.line(11, 15, 24, 15, w, col)
    c.line(24, 15, 25, 25, w, col)
    if not wire:
        c.disc(20, 6, 3, SKIN)
        c.line(19, 9, 17, 14, 3, BODY)


def icons():
    out = {}

    c = Canvas(); human(c, BODY); out["human_mesh.png"] = c
    c = Canvas(); human(c, WIRE, wire=True); out["human_wire.png"] = c
    c = Canvas(); table(c); out["shaded.png"] = c
    c = Canvas(); table(c, wire=True); out["shadedwire.png"] = c
    c = Canvas(); wheelchair(c); out["wheelchair.png"] = c
    c = Canvas(); wheelchair(c, wire=True); out["wheelchairWireframe.png"] = c

    c = Canvas()  # configuration-space tree: branching edges with nodes
    edges = [((5, 27), (12, 18)), ((12, 18), (8, 8)), ((12, 18), (20, 14)), ((20, 14), (27, 6)),
             ((20, 14), (26, 22)), ((8, 8), (14, 4))]
    for a, b in edges:
        c.line(a[0], a[1], b[0], b[1], 1.6, (90, 90, 220, 255))
    for p in {p for e in edges for p in e}:
        c.disc(p[0], p[1], 2.2, RED)
    out["displayEdges.png"] = c

    c = Canvas()  # eye, dashed sight line, target
    c.poly([(2, 16), (8, 11), (14, 16), (8, 21)], (255, 255, 255, 255))
    c.polyline([(2, 16), (8, 11), (14, 16), (8, 21)], 1.2, DARK, closed=True)
    c.disc(8, 16, 2.4, BLUE)
    for x in range(15, 23, 3):
        c.line(x, 16, x + 1.5, 16, 1.4, RED)
    c.ring(27, 16, 4, 1.4, RED)
    c.disc(27, 16, 1.4, RED)
    out["lineOfSight.png"] = c

    c = Canvas()  # torque: curved arrow around a joint
    c.disc(16, 16, 3, DARK)
    pts = [(16 + 10 * math.cos(a), 16 + 10 * math.sin(a)) for a in [math.radians(d) for d in range(200, 470, 15)]]
    c.polyline(pts, 2.2, RED)
    end = pts[-1]
    c.poly([(end[0] - 4, end[1] - 3), (end[0] + 4, end[1] - 1), (end[0] - 1, end[1] + 5)], RED)
    out["torqueVector.png"] = c

    c = Canvas()  # object point of interest: box with a pin
    c.poly([(6, 18), (16, 14), (26, 18), (16, 22)], WOOD)
    c.poly([(6, 18), (16, 22), (16, 29), (6, 25)], (150, 95, 45, 255))
    c.poly([(16, 22), (26, 18), (26, 25), (16, 29)], (120, 75, 35, 255))
    c.poly([(16, 16), (11, 8), (21, 8)], RED)
    c.disc(16, 7, 5, RED)
    c.disc(16, 7, 2, (255, 255, 255, 255))
    out["poi.png"] = c

    c = Canvas()  # avatar point of interest: figure with a pin at the hand
    c.disc(11, 7, 3.5, SKIN)
    c.poly([(7, 11), (15, 11), (14, 21), (8, 21)], BODY)
    c.line(15, 12, 21, 17, 2.8, BODY)
    c.line(9, 20, 7, 29, 3.2, DARK)
    c.line(13, 20, 15, 29, 3.2, DARK)
    c.poly([(24, 17), (20, 10), (28, 10)], RED)
    c.disc(24, 9, 4, RED)
    c.disc(24, 9, 1.6, (255, 255, 255, 255))
    out["humanPoi.png"] = c

    c = Canvas()  # joint near its limit: two bones, red sphere, limit arc
    c.line(4, 26, 16, 16, 3.4, GREY)
    c.line(16, 16, 28, 20, 3.4, GREY)
    pts = [(16 + 9 * math.cos(a), 16 + 9 * math.sin(a)) for a in [math.radians(d) for d in range(-160, 25, 12)]]
    c.polyline(pts, 1.4, YEL)
    c.disc(16, 16, 4.2, RED)
    out["jointSphereNearLimits.png"] = c

    c = Canvas()  # gait: footprints along a path
    for i, (x, y, left) in enumerate([(7, 26, True), (13, 21, False), (15, 13, True), (21, 8, False)]):
        col = (60, 60, 70, 255) if left else (110, 110, 120, 255)
        c.disc(x, y, 2.6, col)
        c.disc(x + 1.5, y - 3.5, 1.6, col)
    c.polyline([(4, 30), (12, 24), (16, 16), (24, 10), (29, 3)], 1.0, (40, 160, 220, 200))
    out["gait_module_graphics.png"] = c

    c = Canvas()  # chain of degrees of freedom
    pts = [(4, 27), (11, 19), (19, 20), (26, 10), (28, 4)]
    c.polyline(pts, 2.4, PURP)
    for p in pts[:-1]:
        c.disc(p[0], p[1], 3.0, (255, 255, 255, 255))
        c.ring(p[0], p[1], 3.0, 1.4, PURP)
    out["dofChain.png"] = c

    def hand(cv, col):
        cv.poly([(9, 30), (9, 17), (23, 17), (23, 30)], col)
        for i, (x, top) in enumerate([(10.5, 6), (14.5, 3), (18.5, 4), (22, 8)]):
            cv.line(x, 17, x, top, 3.4, col)
        cv.line(9, 22, 4, 14, 3.4, col)

    c = Canvas(); hand(c, SKIN)
    c.ring(25, 7, 4, 1.2, BLUE); c.line(28, 10, 31, 13, 1.6, BLUE)
    out["hand.png"] = c

    c = Canvas()  # label tag with text lines
    c.poly([(3, 9), (24, 9), (30, 16), (24, 23), (3, 23)], YEL)
    c.polyline([(3, 9), (24, 9), (30, 16), (24, 23), (3, 23)], 1.2, (160, 120, 0, 255), closed=True)
    c.disc(25, 16, 1.6, (160, 120, 0, 255))
    c.line(7, 14, 19, 14, 1.6, DARK)
    c.line(7, 18, 16, 18, 1.6, DARK)
    out["labels.png"] = c

    c = Canvas()  # debugging: a bug
    c.disc(16, 19, 7, (60, 140, 60, 255))
    c.disc(16, 9, 4, DARK)
    c.line(16, 12, 16, 26, 1.2, DARK)
    for dy in (-3, 1, 5):
        c.line(9, 19 + dy, 3, 17 + dy * 1.4, 1.4, DARK)
        c.line(23, 19 + dy, 29, 17 + dy * 1.4, 1.4, DARK)
    c.line(14, 6, 11, 2, 1.2, DARK)
    c.line(18, 6, 21, 2, 1.2, DARK)
    out["debugging.png"] = c

    c = Canvas()  # IK off: epsilon on a grey disc
    c.disc(16, 16, 13, (200, 200, 206, 255))
    c.ring(17, 11, 4.5, 2.6, DARK)
    c.ring(17, 21, 5, 2.6, DARK)
    c.rect(17, 5, 24, 27, (200, 200, 206, 255))
    c.line(12, 16, 18, 16, 2.4, DARK)
    out["epsilon.png"] = c

    c = Canvas()  # IK on: a hand reaching for a target
    c.ring(24, 8, 5, 1.6, RED); c.disc(24, 8, 1.8, RED)
    hand(c, (236, 170, 110, 255))
    out["handIcon.png"] = c
    return out


def app_icon():
    c = Canvas(64)
    global SS
    c.disc(32, 32, 30, (40, 70, 120, 255))
    c.poly([(10, 44), (32, 34), (54, 44), (32, 54)], (210, 170, 110, 255))
    c.disc(32, 13, 6, SKIN)
    c.poly([(25, 20), (39, 20), (37, 36), (27, 36)], (90, 160, 230, 255))
    c.line(25, 22, 17, 33, 4.5, (90, 160, 230, 255))
    c.line(39, 22, 47, 30, 4.5, (90, 160, 230, 255))
    c.line(29, 36, 27, 50, 5, (30, 30, 38, 255))
    c.line(35, 36, 37, 50, 5, (30, 30, 38, 255))
    return c


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "images", "viewer")
    os.makedirs(root, exist_ok=True)
    for name, canvas in icons().items():
        with open(os.path.join(root, name), "wb") as f:
            f.write(canvas.png())
    with open(os.path.join(root, "OrvSim-3D.png"), "wb") as f:
        f.write(app_icon().png())


if __name__ == "__main__":
    main()
