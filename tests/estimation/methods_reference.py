#!/usr/bin/env python3
"""Reference figures for the method tests, computed with the standard library
only, independently of the C++ code: the hybrid grid search on a fixed pool
and the deterministic first steps of the small-sample method (the classic C
runtime rand seeded with 1000)."""
import math

PI = 3.14159265358979323846


def trapezoid(xs, ys):
    a = 0.0
    for i in range(1, len(xs)):
        a += abs(xs[i - 1] - xs[i]) * (ys[i - 1] + ys[i]) / 2.0
    return a


def histogram(samples, bins):
    lo, hi = min(samples), max(samples)
    d = (hi - lo) / (bins - 1)
    xs = [lo + j * d for j in range(bins)]
    ys = [0.0] * bins
    for s in samples:
        j = min(int((s - lo) / d), bins - 1)
        ys[j] += 1.0
    area = trapezoid(xs, ys)
    return xs, [y / area for y in ys]


def hybrid_pool():
    return sorted(10 + ((i * 37) % 23) / 4.0 for i in range(60))


def hybrid_reference():
    pool = hybrid_pool()
    xs, ds = histogram(pool, 15)
    assert all(d != 0 for d in ds)
    n = float(len(pool))
    m = 0.0
    for v in pool:
        m += v
    m /= n
    sq = 0.0
    for v in pool:
        sq += (v - m) * (v - m)
    sd = math.sqrt(sq / n)
    u0, su = 0.5 * m, (1.5 * m - 0.5 * m) / 500.0
    f0, sf = 0.1 * sd, (1.5 * sd - 0.1 * sd) / 500.0
    best = None
    rejected = 0
    for i in range(1, 500):
        u = u0 + i * su
        for j in range(500):
            F = f0 + j * sf
            if u < 4 * F:
                rejected += 1
                continue
            ys = [math.exp(-((x - u) * (x - u)) / (2.0 * F * F)) / math.sqrt(F * F * 2.0 * PI) for x in xs]
            a = trapezoid(xs, ys)
            e = sum(abs(y / a - d) for y, d in zip(ys, ds)) / len(ds)
            if best is None or e < best[0]:
                best = (e, i, j, u, F)
    print("hybrid pool mean %.17g sd %.17g" % (m, sd))
    print("hybrid best error %.17g i %d j %d u %.17g F %.17g rejected %d" % (best + (rejected,)))


class CRand:
    def __init__(self, seed):
        self.s = seed

    def rand(self):
        self.s = (self.s * 214013 + 2531011) & 0xFFFFFFFF
        return (self.s >> 16) & 0x7FFF


def small_sample_reference():
    ys = [31.0, 35.5, 29.25, 40.0, 33.75, 38.5, 30.5, 36.0, 34.25, 32.0, 37.5, 39.0]
    n = len(ys)
    mean = 0.0
    for y in ys:
        mean += y
    mean /= n
    rng = CRand(1000)
    am = abs(mean)
    xs = []
    for y in ys:
        d = (rng.rand() % 1000) / 10000.0 - 0.05 + 1.0
        xs.append((y - am * d) / (d * am))
    xmean = 0.0
    for x in xs:
        xmean += x
    xmean /= len(xs)
    # Kernel estimate of X (bandwidth 0.9 step) and the 100 x 100 grid.
    sq = 0.0
    for x in xs:
        sq += (x - xmean) * (x - xmean)
    sd = math.sqrt(sq / len(xs))
    lo_v, hi_v = min(xs), max(xs)
    R = hi_v - lo_v
    lo = lo_v - 0.25 * R
    step = 1.5 * R / 20.0
    h = 0.9 * step
    kx, ky = [], []
    for i in range(20):
        x = lo + i * step
        hgt = 0.0
        for v in xs:
            z = (x - v) / h
            hgt += math.exp(-z * z / 2.0) * h / (2.0 * PI)
        kx.append(x)
        ky.append(hgt / len(xs))
    area = trapezoid(kx, ky)
    ky = [y / area for y in ky]
    best = None
    for k in range(100):
        mu = 0.75 * xmean + k * (0.5 * xmean / 100.0)
        for l in range(100):
            sg = 0.75 * sd + l * (0.5 * sd / 100.0)
            chi = 0.0
            for x, y in zip(kx, ky):
                f = math.exp(-((x - mu) * (x - mu)) / (2.0 * sg * sg)) / math.sqrt(sg * sg * 2.0 * PI)
                chi += (y - f) * (y - f) / f
            if best is None or chi < best[0]:
                best = (chi, mu, sg)
    sx = sy = sxy = sxx = 0.0
    for x, y in zip(xs, ys):
        sx += x
        sy += y
        sxy += x * y
        sxx += x * x
    xbar = sx / n
    b0 = (sxy - xbar * sy) / (sxx - xbar * sx)
    a0 = mean - b0 * xmean
    print("small x", " ".join("%.17g" % x for x in xs))
    print("small xMean %.17g muX %.17g sigmaX %.17g a0 %.17g b0 %.17g" % (xmean, best[1], best[2], a0, b0))


if __name__ == "__main__":
    small_sample_reference()
    hybrid_reference()
