#!/usr/bin/env python3
"""Writes the SVG sources of the sample pictures (stained slides seen through the
eyepiece). The SVG files are committed; run this again only to change them.
The SVG renderer knows no blur, so soft edges are layered strokes of falling opacity."""
import math
import os
import random

W, H = 1920, 1080
CX, CY, R = W / 2, H / 2, 515
HERE = os.path.dirname(os.path.abspath(__file__))


def f(v):
    return ('%.1f' % v).rstrip('0').rstrip('.')


class Svg:
    def __init__(self, seed):
        self.parts = []
        self.defs = []
        self.rng = random.Random(seed)
        self.gid = 0

    def add(self, s):
        self.parts.append(s)

    def radial(self, stops, cx=None, cy=None, r=None, fx=None, fy=None):
        self.gid += 1
        gid = 'g%d' % self.gid
        pos = ''
        if cx is not None:
            pos = ' gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"' % (f(cx), f(cy), f(r))
            if fx is not None:
                pos += ' fx="%s" fy="%s"' % (f(fx), f(fy))
        body = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, a)
                       for o, c, a in stops)
        self.defs.append('<radialGradient id="%s"%s>%s</radialGradient>' % (gid, pos, body))
        return 'url(#%s)' % gid

    def linear(self, stops, x1, y1, x2, y2):
        self.gid += 1
        gid = 'g%d' % self.gid
        body = ''.join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (o, c, a)
                       for o, c, a in stops)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" '
                         'x2="%s" y2="%s">%s</linearGradient>' % (gid, f(x1), f(y1), f(x2), f(y2), body))
        return 'url(#%s)' % gid

    def soft(self, d, color, widths=((9, .06), (5, .14), (2.6, .35), (1.2, .6)), fill='none',
             fill_opacity=1):
        if fill != 'none':
            self.add('<path d="%s" fill="%s" fill-opacity="%s" stroke="none"/>' % (d, fill, fill_opacity))
        for w, a in widths:
            self.add('<path d="%s" fill="none" stroke="%s" stroke-opacity="%s" stroke-width="%s" '
                     'stroke-linejoin="round" stroke-linecap="round"/>' % (d, color, a, f(w)))

    def blob(self, cx, cy, rx, ry, color, opacity, soft=1.0):
        """A soft-edged spot: a radial gradient fading out at its rim."""
        g = self.radial([(0, color, opacity), (0.55, color, opacity * 0.8), (1, color, 0)])
        self.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (f(cx), f(cy), f(rx * soft), f(ry * soft), g))

    def write(self, name, background):
        inner = self.radial([(0, background[0], 1), (0.7, background[1], 1), (1, background[2], 1)],
                            CX - 60, CY - 80, R * 1.05)
        # The eyepiece: haze toward the rim (out of focus there), a dark ring, black outside.
        haze = self.radial([(0, '#ffffff', 0), (0.72, '#ffffff', 0), (0.9, background[2], 0.35),
                            (1, '#000000', 0.92)], CX, CY, R)
        edge = self.radial([(0, '#000000', 0), (0.93, '#000000', 0), (1, '#000000', 0.75)], CX, CY, R)
        glare = self.radial([(0, '#ffffff', 0.16), (1, '#ffffff', 0)], CX - 150, CY - 170, R * 0.75)
        # Uneven mounting medium under everything.
        grain = []
        for _ in range(260):
            a, q = self.rng.uniform(0, 2 * math.pi), math.sqrt(self.rng.random()) * R
            rr = self.rng.uniform(20, 90)
            g = self.radial([(0, background[2], 0.16), (1, background[2], 0)])
            grain.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>'
                         % (f(CX + q * math.cos(a)), f(CY + q * math.sin(a)), f(rr), f(rr * 0.7), g))
        self.parts = grain + self.parts
        out = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
               % (W, H, W, H), '<defs>'] + self.defs
        out.append('</defs>')
        out.append('<rect width="%d" height="%d" fill="#000"/>' % (W, H))
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(CX), f(CY), f(R), inner))
        out.extend(self.parts)
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(CX), f(CY), f(R), glare))
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(CX), f(CY), f(R), haze))
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(CX), f(CY), f(R + 1), edge))
        mask = ('M0,0H%dV%dH0Z M%s,%s a%s,%s 0 1,0 %s,0 a%s,%s 0 1,0 %s,0Z'
                % (W, H, f(CX - R), f(CY), f(R), f(R), f(2 * R), f(R), f(R), f(-2 * R)))
        out.append('<path d="%s" fill="#020203" fill-rule="evenodd"/>' % mask)
        out.append('</svg>')
        with open(os.path.join(HERE, name), 'w') as fh:
            fh.write('\n'.join(out) + '\n')


def poly(points, close=True):
    d = 'M' + ' L'.join('%s,%s' % (f(x), f(y)) for x, y in points)
    return d + ('Z' if close else '')


def smooth_closed(points):
    """A closed curve through points (Catmull-Rom as cubic Beziers)."""
    n = len(points)
    d = 'M%s,%s' % (f(points[0][0]), f(points[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = points[i - 1], points[i], points[(i + 1) % n], points[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += ' C%s,%s %s,%s %s,%s' % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + 'Z'


def wobbly(rng, cx, cy, rx, ry, n=12, amount=0.12, angle=0.0):
    pts = []
    ca, sa = math.cos(angle), math.sin(angle)
    for i in range(n):
        t = 2 * math.pi * i / n
        k = 1 + rng.uniform(-amount, amount)
        x, y = rx * k * math.cos(t), ry * k * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return pts


def inside(x, y, margin=0):
    return (x - CX) ** 2 + (y - CY) ** 2 < (R + margin) ** 2


def onion_skin():
    s = Svg(1)
    rng = s.rng
    # Long brick-like cells in slanted rows, iodine stained.
    angle = math.radians(-14)
    ca, sa = math.cos(angle), math.sin(angle)
    rows = []
    cell_h = 92
    for r in range(-9, 10):
        x = -900 + rng.uniform(-150, 0)
        while x < 900:
            w = rng.uniform(230, 380)
            rows.append((r, x, w))
            x += w
    for r, x, w in rows:
        y = r * cell_h
        jitter = lambda: rng.uniform(-7, 7)
        local = [(x + jitter(), y + jitter()), (x + w + jitter(), y + jitter()),
                 (x + w + jitter(), y + cell_h + jitter()), (x + jitter(), y + cell_h + jitter())]
        pts = [(CX + px * ca - py * sa, CY + px * sa + py * ca) for px, py in local]
        if not any(inside(px, py, 120) for px, py in pts):
            continue
        tone = rng.choice(['#e9c27a', '#e4b66a', '#edc987', '#e0ae5f'])
        s.soft(poly(pts), '#6b3f12', fill=tone, fill_opacity=0.55,
               widths=((10, .05), (6, .12), (3.2, .3), (1.5, .55)))
        # Nucleus with a nucleolus, somewhere in the cell.
        u, v = rng.uniform(0.25, 0.75), rng.uniform(0.3, 0.7)
        nx, ny = x + u * w, y + v * cell_h
        gx, gy = CX + nx * ca - ny * sa, CY + nx * sa + ny * ca
        if rng.random() < 0.85:
            s.blob(gx, gy, 30, 22, '#7a4712', 0.8)
            s.blob(gx + 4, gy - 2, 9, 8, '#4a2806', 0.85)
        for _ in range(rng.randint(2, 5)):
            s.blob(gx + rng.uniform(-w / 3, w / 3), gy + rng.uniform(-25, 25), 5, 4, '#a0682a', 0.35)
    # An air bubble, as slides have.
    s.add('<circle cx="%s" cy="%s" r="70" fill="none" stroke="#3a2208" stroke-opacity="0.5" stroke-width="9"/>'
          % (f(CX + 250), f(CY + 210)))
    s.add('<circle cx="%s" cy="%s" r="62" fill="#fff6df" fill-opacity="0.35"/>' % (f(CX + 250), f(CY + 210)))
    s.write('01_onion_skin.svg', ('#fbeccc', '#f0d9a8', '#d9b97d'))


def pollen_grains():
    s = Svg(2)
    rng = s.rng
    placed = []
    for _ in range(600):
        if len(placed) >= 26:
            break
        kind = rng.choice(['spiky', 'spiky', 'smooth', 'three', 'pine'])
        r = rng.uniform(34, 62) if kind != 'pine' else rng.uniform(40, 55)
        a = rng.uniform(0, 2 * math.pi)
        d = math.sqrt(rng.random()) * (R - 40)
        x, y = CX + d * math.cos(a), CY + d * math.sin(a)
        if any((x - px) ** 2 + (y - py) ** 2 < (r + pr + 12) ** 2 for px, py, pr in placed):
            continue
        placed.append((x, y, r))
        focus = 1.0 - 0.5 * (d / R) ** 2
        if kind == 'spiky':
            body = s.radial([(0, '#fff1a0', 1), (0.6, '#e9b533', 1), (1, '#9c6410', 1)], x - r * .3, y - r * .35, r * 1.1)
            n = rng.randint(22, 30)
            for i in range(n):
                t = 2 * math.pi * i / n + rng.uniform(-.05, .05)
                s.add('<path d="M%s,%s L%s,%s" stroke="#b07818" stroke-opacity="%s" stroke-width="4" stroke-linecap="round"/>'
                      % (f(x + r * .9 * math.cos(t)), f(y + r * .9 * math.sin(t)),
                         f(x + (r + 11) * math.cos(t)), f(y + (r + 11) * math.sin(t)), f(0.75 * focus)))
            s.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(r), body))
            for _ in range(14):
                t, q = rng.uniform(0, 2 * math.pi), math.sqrt(rng.random()) * r * .75
                s.blob(x + q * math.cos(t), y + q * math.sin(t), 4, 4, '#8a5a0c', .45)
        elif kind == 'smooth':
            body = s.radial([(0, '#fde7b8', 1), (0.7, '#d99a48', 1), (1, '#8c5420', 1)], x - r * .3, y - r * .3, r * 1.1)
            s.add('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(r * .85), body))
            s.soft('M%s,%s a%s,%s 0 1,0 %s,0 a%s,%s 0 1,0 %s,0' % (f(x - r * .85), f(y), f(r * .85), f(r * .85), f(r * 1.7), f(r * .85), f(r * .85), f(-r * 1.7)), '#6d3c10')
            s.blob(x + r * .1, y + r * .1, r * .3, r * .3, '#9a5b1e', .5)
        elif kind == 'three':
            pts = []
            for i in range(3):
                t = 2 * math.pi * i / 3 + a
                pts.append((x + r * math.cos(t), y + r * math.sin(t)))
                t2 = t + math.pi / 3
                pts.append((x + r * .78 * math.cos(t2), y + r * .78 * math.sin(t2)))
            body = s.radial([(0, '#fff4c9', 1), (0.7, '#e3c06a', 1), (1, '#a27a28', 1)], x - r * .2, y - r * .3, r * 1.1)
            s.soft(smooth_closed(pts), '#7c5816', fill=body)
            for i in range(3):
                t = 2 * math.pi * i / 3 + a
                s.soft('M%s,%s L%s,%s' % (f(x + r * .2 * math.cos(t)), f(y + r * .2 * math.sin(t)),
                                          f(x + r * .85 * math.cos(t)), f(y + r * .85 * math.sin(t))), '#7c5816')
        else:
            # Pine pollen: a body with two air sacs.
            ax, ay = math.cos(a), math.sin(a)
            for k in (-1, 1):
                sx, sy = x + k * r * .75 * ax, y + k * r * .75 * ay
                sac = s.radial([(0, '#f9efd2', .9), (1, '#c9a466', .9)], sx, sy, r * .75)
                s.add('<circle cx="%s" cy="%s" r="%s" fill="%s" stroke="#8a6a30" stroke-opacity=".6" stroke-width="2.5"/>' % (f(sx), f(sy), f(r * .7), sac))
                for _ in range(20):
                    t, q = rng.uniform(0, 2 * math.pi), math.sqrt(rng.random()) * r * .6
                    s.blob(sx + q * math.cos(t), sy + q * math.sin(t), 3, 3, '#8a6a30', .4)
            body = s.radial([(0, '#f6d98e', 1), (1, '#b98a32', 1)], x, y, r * .7)
            s.add('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="#6e4e16" stroke-opacity=".7" stroke-width="3" transform="rotate(%s %s %s)"/>'
                  % (f(x), f(y), f(r * .55), f(r * .7), body, f(math.degrees(a)), f(x), f(y)))
        s.blob(x - r * .35, y - r * .4, r * .25, r * .18, '#ffffff', .55)
    s.write('02_pollen_grains.svg', ('#f6f8f4', '#e6ece4', '#c4cdc2'))


def leaf_cells():
    s = Svg(3)
    rng = s.rng
    # Elodea leaf: long cells with chloroplasts along the walls.
    angle = math.radians(28)
    ca, sa = math.cos(angle), math.sin(angle)
    cw, ch = 210, 78
    for r in range(-10, 11):
        off = rng.uniform(0, cw)
        for c in range(-6, 6):
            x0 = c * cw - off
            y0 = r * ch
            w = cw * rng.uniform(0.85, 1.15)
            pts = wobbly(rng, x0 + w / 2, y0 + ch / 2, w / 2 - 4, ch / 2 - 4, n=10, amount=0.05)
            g = [(CX + px * ca - py * sa, CY + px * sa + py * ca) for px, py in pts]
            if not any(inside(px, py, 100) for px, py in g):
                continue
            s.soft(smooth_closed(g), '#3d5e1a', fill='#d9ecb4', fill_opacity=0.35,
                   widths=((9, .05), (5, .12), (2.6, .3), (1.3, .55)))
            for i in range(rng.randint(12, 20)):
                t = rng.uniform(0, 2 * math.pi)
                k = rng.uniform(0.62, 0.86)
                px = x0 + w / 2 + (w / 2 - 4) * k * math.cos(t)
                py = y0 + ch / 2 + (ch / 2 - 4) * k * math.sin(t)
                gx, gy = CX + px * ca - py * sa, CY + px * sa + py * ca
                s.blob(gx, gy, 9, 7, rng.choice(['#2f7d1c', '#3d8f23', '#276b17']), .85)
                s.blob(gx - 2, gy - 2, 3, 3, '#9fdc70', .5)
    s.write('03_leaf_cells.svg', ('#f3f8e6', '#e1ecc8', '#b9c99b'))


def human_hair():
    s = Svg(4)
    rng = s.rng
    for (x0, y0, x1, y1, width, color) in [(CX - 560, CY + 330, CX + 560, CY - 260, 150, '#6b4423'),
                                          (CX - 520, CY - 420, CX + 470, CY + 460, 110, '#3e2614')]:
        dx, dy = x1 - x0, y1 - y0
        L = math.hypot(dx, dy)
        ux, uy = dx / L, dy / L
        nx, ny = -uy, ux
        bend = rng.uniform(-40, 40)
        # The shaft with rounded shading across it.
        mid = ((x0 + x1) / 2 + nx * bend, (y0 + y1) / 2 + ny * bend)
        d = 'M%s,%s Q%s,%s %s,%s' % (f(x0), f(y0), f(mid[0]), f(mid[1]), f(x1), f(y1))
        shade = s.linear([(0, '#1b0f06', 1), (0.2, color, 1), (0.5, color, 0.85), (0.8, color, 1), (1, '#1b0f06', 1)],
                         (x0 + x1) / 2 - nx * width / 2 + nx * bend / 2, (y0 + y1) / 2 - ny * width / 2 + ny * bend / 2,
                         (x0 + x1) / 2 + nx * width / 2 + nx * bend / 2, (y0 + y1) / 2 + ny * width / 2 + ny * bend / 2)
        s.add('<path d="%s" fill="none" stroke="#000" stroke-opacity=".12" stroke-width="%s" stroke-linecap="round"/>' % (d, f(width + 16)))
        s.add('<path d="%s" fill="none" stroke="%s" stroke-width="%s"/>' % (d, shade, f(width)))
        # Medulla: a broken dark line down the middle.
        s.add('<path d="%s" fill="none" stroke="#140a03" stroke-opacity=".45" stroke-width="%s" stroke-dasharray="60 25 90 40"/>' % (d, f(width * .16)))
        # Cuticle scales: wavy lines across the shaft.
        t = 0.0
        while t < 1.0:
            px = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * mid[0] + t ** 2 * x1
            py = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * mid[1] + t ** 2 * y1
            h = width / 2 - 4
            a1 = (px - nx * h, py - ny * h)
            a2 = (px + nx * h, py + ny * h)
            c = (px + ux * 14 + nx * h * .2, py + uy * 14 + ny * h * .2)
            s.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="#f3dcc0" stroke-opacity=".22" stroke-width="2"/>'
                  % (f(a1[0]), f(a1[1]), f(c[0]), f(c[1]), f(a2[0]), f(a2[1])))
            t += rng.uniform(0.012, 0.02)
        for _ in range(40):
            t = rng.random()
            px = (1 - t) ** 2 * x0 + 2 * (1 - t) * t * mid[0] + t ** 2 * x1
            py = (1 - t) ** 2 * y0 + 2 * (1 - t) * t * mid[1] + t ** 2 * y1
            q = rng.uniform(-width / 3, width / 3)
            s.blob(px + nx * q, py + ny * q, 10, 4, '#1a0c04', .35)
    for _ in range(30):
        s.blob(CX + rng.uniform(-R, R), CY + rng.uniform(-R, R), rng.uniform(3, 9), rng.uniform(3, 9), '#8c8c8c', .3)
    s.write('04_human_hair.svg', ('#fbfbf7', '#ecebe2', '#c9c6b6'))


def salt_crystals():
    s = Svg(5)
    rng = s.rng
    placed = []
    for _ in range(500):
        if len(placed) >= 22:
            break
        size = rng.uniform(50, 130)
        a = rng.uniform(0, 2 * math.pi)
        d = math.sqrt(rng.random()) * (R - 60)
        x, y = CX + d * math.cos(a), CY + d * math.sin(a)
        if any((x - px) ** 2 + (y - py) ** 2 < ((size + ps) * .8) ** 2 for px, py, ps in placed):
            continue
        placed.append((x, y, size))
        rot = rng.uniform(0, 90)
        h = size / 2
        inner = h * rng.uniform(0.45, 0.65)
        tr = 'transform="translate(%s %s) rotate(%s)"' % (f(x), f(y), f(rot))
        # A cube seen from above: a clear square with a stepped (hopper) centre.
        s.add('<g %s>' % tr)
        s.add('<rect x="%s" y="%s" width="%s" height="%s" fill="#000" fill-opacity=".08" transform="translate(6 7)"/>' % (f(-h), f(-h), f(size), f(size)))
        s.add('<rect x="%s" y="%s" width="%s" height="%s" fill="#eef3f6" fill-opacity=".7" stroke="#2b3237" stroke-opacity=".75" stroke-width="5"/>' % (f(-h), f(-h), f(size), f(size)))
        s.add('<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="#9aa7b0" fill-opacity=".45"/>' % (f(-h), f(-h), f(h), f(-h), f(inner), f(-inner), f(-inner), f(-inner)))
        s.add('<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="#56626b" fill-opacity=".45"/>' % (f(h), f(-h), f(h), f(h), f(inner), f(inner), f(inner), f(-inner)))
        s.add('<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="#3c464d" fill-opacity=".35"/>' % (f(h), f(h), f(-h), f(h), f(-inner), f(inner), f(inner), f(inner)))
        s.add('<path d="M%s,%s L%s,%s L%s,%s L%s,%s Z" fill="#ffffff" fill-opacity=".45"/>' % (f(-h), f(h), f(-h), f(-h), f(-inner), f(-inner), f(-inner), f(inner)))
        s.add('<rect x="%s" y="%s" width="%s" height="%s" fill="#ffffff" fill-opacity=".35" stroke="#39434a" stroke-opacity=".5" stroke-width="2.5"/>' % (f(-inner), f(-inner), f(2 * inner), f(2 * inner)))
        s.add('<rect x="%s" y="%s" width="%s" height="%s" fill="none" stroke="#39434a" stroke-opacity=".35" stroke-width="2"/>' % (f(-inner * .5), f(-inner * .5), f(inner), f(inner)))
        s.add('<path d="M%s,%s L%s,%s" stroke="#ffffff" stroke-opacity=".8" stroke-width="3"/>' % (f(-h + 6), f(-h + 6), f(h * .2), f(-h + 6)))
        s.add('</g>')
    for _ in range(60):
        s.blob(CX + rng.uniform(-R, R), CY + rng.uniform(-R, R), rng.uniform(4, 12), rng.uniform(4, 12), '#5a646a', .25)
    s.write('05_salt_crystals.svg', ('#f4f7fa', '#dfe6ec', '#b7c1c9'))


def butterfly_wing():
    s = Svg(6)
    rng = s.rng
    angle = math.radians(-18)
    ca, sa = math.cos(angle), math.sin(angle)
    sw, sh = 46, 30
    rows = list(range(-22, 23))
    for r in reversed(rows):
        for c in range(-26, 26):
            px = c * sw + (r % 2) * sw / 2
            py = r * sh
            gx, gy = CX + px * ca - py * sa, CY + px * sa + py * ca
            if not inside(gx, gy, 60):
                continue
            # Colour bands: orange field, a black band with a row of white spots, blue eye.
            band = (px * 0.6 + py) / 1.0
            eye = math.hypot(gx - (CX + 180), gy - (CY - 120))
            if eye < 120:
                color = '#1f5fb8' if eye < 70 else '#0b0b10'
                if eye < 28:
                    color = '#f3f3f0'
            elif -150 < band < 40:
                color = '#101014'
                if abs(band + 55) < 30 and (c % 5 == 0):
                    color = '#f0ece0'
            elif band > 280:
                color = '#6d2a0c'
            else:
                color = rng.choice(['#e9731b', '#f07f22', '#e06815', '#f28c2c'])
            w, h = sw * .56, sh * 1.25
            tr = 'translate(%s %s) rotate(%s)' % (f(gx), f(gy), f(math.degrees(angle) + 90 + rng.uniform(-5, 5)))
            d = 'M%s,%s L%s,%s L%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z' % (
                f(-w * .35), f(-h), f(w * .35), f(-h), f(w), f(h * .5), f(w), f(h), f(w * .5), f(h),
                f(0), f(h * 1.2), f(-w * .5), f(h), f(-w), f(h), f(-w), f(h * .5))
            s.add('<path d="%s" transform="%s" fill="%s" stroke="#000" stroke-opacity=".35" stroke-width="1.6"/>' % (d, tr, color))
            s.add('<path d="M%s,%s L%s,%s M0,%s L0,%s M%s,%s L%s,%s" transform="%s" stroke="#ffffff" stroke-opacity=".13" stroke-width="1.5"/>'
                  % (f(-w * .4), f(-h * .2), f(-w * .5), f(h * .9), f(-h * .2), f(h * 1.05), f(w * .4), f(-h * .2), f(w * .5), f(h * .9), tr))
    # A wing vein.
    s.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="#2a1a0e" stroke-opacity=".75" stroke-width="22"/>'
          % (f(CX - 520), f(CY + 300), f(CX - 100), f(CY + 120), f(CX + 520), f(CY + 250)))
    s.write('06_butterfly_wing.svg', ('#f2e6d8', '#e0c9b0', '#b39575'))


def pond_water():
    s = Svg(7)
    rng = s.rng
    # Debris.
    for _ in range(70):
        x, y = CX + rng.uniform(-R, R), CY + rng.uniform(-R, R)
        s.blob(x, y, rng.uniform(4, 16), rng.uniform(3, 10), rng.choice(['#6b6a3a', '#8a7d4a', '#4f5a32']), .35)
    # Spirogyra: long chains with a spiral chloroplast.
    for (x0, y0, ang, length) in [(CX - 480, CY - 180, 0.22, 980), (CX - 300, CY + 330, -0.12, 720)]:
        ux, uy = math.cos(ang), math.sin(ang)
        nx, ny = -uy, ux
        wdt = 38
        a = (x0 - nx * wdt, y0 - ny * wdt)
        d = 'M%s,%s L%s,%s L%s,%s L%s,%s Z' % (f(x0 - nx * wdt / 2), f(y0 - ny * wdt / 2), f(x0 + ux * length - nx * wdt / 2), f(y0 + uy * length - ny * wdt / 2),
                                               f(x0 + ux * length + nx * wdt / 2), f(y0 + uy * length + ny * wdt / 2), f(x0 + nx * wdt / 2), f(y0 + ny * wdt / 2))
        s.soft(d, '#3f6e2a', fill='#cfe8b0', fill_opacity=.5)
        t = 0
        pts = []
        while t <= length:
            q = math.sin(t / 22.0) * wdt * .38
            pts.append((x0 + ux * t + nx * q, y0 + uy * t + ny * q))
            t += 5
        s.add('<path d="%s" fill="none" stroke="#2e8a22" stroke-opacity=".85" stroke-width="7" stroke-linecap="round"/>' % poly(pts, False))
        for k in range(1, int(length / 110)):
            cx_, cy_ = x0 + ux * k * 110, y0 + uy * k * 110
            s.add('<path d="M%s,%s L%s,%s" stroke="#3f6e2a" stroke-opacity=".7" stroke-width="3"/>' % (f(cx_ - nx * wdt / 2), f(cy_ - ny * wdt / 2), f(cx_ + nx * wdt / 2), f(cy_ + ny * wdt / 2)))
    # Paramecia: slipper shapes with cilia and vacuoles.
    for (x, y, ang, L) in [(CX + 150, CY - 60, 0.5, 130), (CX - 160, CY + 120, -0.9, 115), (CX + 300, CY + 260, 2.2, 100)]:
        ca, sa = math.cos(ang), math.sin(ang)
        pts = []
        for i in range(24):
            t = 2 * math.pi * i / 24
            rr = 1 - 0.18 * math.cos(2 * t - 1.0) * (1 if math.sin(t) > 0 else 0.4)
            px, py = L * math.cos(t) * rr, L * .36 * math.sin(t) * rr
            pts.append((x + px * ca - py * sa, y + px * sa + py * ca))
        body = s.radial([(0, '#dfeabc', .9), (0.8, '#a9c46a', .9), (1, '#6f8a3c', .95)], x, y, L)
        s.soft(smooth_closed(pts), '#4c5f2a', fill=body)
        for i in range(0, 24):
            px, py = pts[i]
            ox, oy = px - x, py - y
            n = math.hypot(ox, oy)
            s.add('<path d="M%s,%s L%s,%s" stroke="#59703a" stroke-opacity=".5" stroke-width="1.4"/>' % (f(px), f(py), f(px + ox / n * 10), f(py + oy / n * 10)))
        s.blob(x - L * .3 * ca, y - L * .3 * sa, 16, 16, '#eefaf0', .8)
        s.blob(x + L * .35 * ca, y + L * .35 * sa, 14, 14, '#eefaf0', .8)
        s.blob(x, y, 26, 14, '#6a7d3b', .6)
        for _ in range(25):
            t, q = rng.uniform(0, 2 * math.pi), rng.uniform(0, .8)
            px, py = L * q * math.cos(t), L * .3 * q * math.sin(t)
            s.blob(x + px * ca - py * sa, y + px * sa + py * ca, 5, 5, '#7d9145', .5)
    # Diatoms: boat shapes with fine ribs.
    for _ in range(9):
        x, y = CX + rng.uniform(-R * .7, R * .7), CY + rng.uniform(-R * .7, R * .7)
        ang = rng.uniform(0, math.pi)
        L = rng.uniform(50, 90)
        ca, sa = math.cos(ang), math.sin(ang)
        pts = []
        for i in range(20):
            t = 2 * math.pi * i / 20
            px, py = L * math.cos(t), L * .22 * math.sin(t) * (1.2 - abs(math.cos(t)) * .4)
            pts.append((x + px * ca - py * sa, y + px * sa + py * ca))
        s.soft(smooth_closed(pts), '#6b5a22', fill='#d9c27a', fill_opacity=.7)
        for k in range(-6, 7):
            px = k * L / 8
            s.add('<path d="M%s,%s L%s,%s" stroke="#8b7430" stroke-opacity=".55" stroke-width="1.5"/>' % (f(x + px * ca + L * .15 * sa), f(y + px * sa - L * .15 * ca), f(x + px * ca - L * .15 * sa), f(y + px * sa + L * .15 * ca)))
    # Green algae: round cells in small groups.
    for _ in range(7):
        x, y = CX + rng.uniform(-R * .75, R * .75), CY + rng.uniform(-R * .75, R * .75)
        for _ in range(rng.randint(3, 7)):
            cx_, cy_ = x + rng.uniform(-30, 30), y + rng.uniform(-30, 30)
            g = s.radial([(0, '#9fe07a', .95), (0.7, '#3d9a2a', .95), (1, '#1f5a14', .9)], cx_ - 4, cy_ - 5, 20)
            s.add('<circle cx="%s" cy="%s" r="16" fill="%s" stroke="#1c4a10" stroke-opacity=".5" stroke-width="2"/>' % (f(cx_), f(cy_), g))
    s.write('07_pond_water.svg', ('#eef4e4', '#d9e6c6', '#aebd93'))


def cheek_cells():
    s = Svg(8)
    rng = s.rng
    placed = []
    for _ in range(900):
        if len(placed) >= 24:
            break
        r = rng.uniform(75, 120)
        a = rng.uniform(0, 2 * math.pi)
        d = math.sqrt(rng.random()) * (R - 30)
        x, y = CX + d * math.cos(a), CY + d * math.sin(a)
        if any((x - px) ** 2 + (y - py) ** 2 < ((r + pr) * .72) ** 2 for px, py, pr in placed):
            continue
        placed.append((x, y, r))
        pts = wobbly(rng, x, y, r, r * rng.uniform(.75, 1.0), n=9, amount=.22, angle=rng.uniform(0, 3))
        fill = s.radial([(0, '#a9c9ec', .55), (0.8, '#86aee0', .45), (1, '#5f8fcf', .5)], x, y, r)
        s.soft(smooth_closed(pts), '#2f5da8', fill=fill,
               widths=((8, .06), (4.5, .14), (2.2, .35), (1.1, .55)))
        # A fold in the thin cell.
        i = rng.randint(0, 8)
        p1, p2 = pts[i], pts[(i + 3) % 9]
        s.add('<path d="M%s,%s Q%s,%s %s,%s" fill="none" stroke="#2f5da8" stroke-opacity=".3" stroke-width="3"/>'
              % (f(p1[0]), f(p1[1]), f(x + rng.uniform(-20, 20)), f(y + rng.uniform(-20, 20)), f(p2[0]), f(p2[1])))
        for _ in range(18):
            t, q = rng.uniform(0, 2 * math.pi), math.sqrt(rng.random()) * r * .75
            s.blob(x + q * math.cos(t), y + q * math.sin(t), 4, 3, '#3c6db8', .3)
        nx, ny = x + rng.uniform(-r * .2, r * .2), y + rng.uniform(-r * .2, r * .2)
        s.blob(nx, ny, 21, 18, '#1b3f8f', .9)
        s.blob(nx, ny, 13, 11, '#122d6e', .7)
    # Bacteria dots, as in a real smear.
    for _ in range(160):
        x, y = CX + rng.uniform(-R, R), CY + rng.uniform(-R, R)
        s.blob(x, y, 3.5, 2.5, '#1d3c86', .6)
    s.write('08_cheek_cells.svg', ('#f6f9fd', '#e6eef8', '#bfcde0'))


if __name__ == '__main__':
    onion_skin()
    pollen_grains()
    leaf_cells()
    human_hair()
    salt_crystals()
    butterfly_wing()
    pond_water()
    cheek_cells()
