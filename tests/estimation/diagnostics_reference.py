#!/usr/bin/env python3
"""Reference figures for the fit-diagnostics tests, computed with the
standard library only and by other routes than the C++ code: the gamma shape
by bisection on the likelihood equation (digamma from its recurrence and
asymptotic series), the Levy location by golden-section search on the
profile log-likelihood itself, the gamma CDF from the incomplete-gamma series
and continued fraction. Prints the values the tests hard-code."""
import math

DATA = [2.1, 3.4, 1.7, 5.9, 2.8, 4.4, 3.1, 2.2, 6.8, 3.9,
        2.6, 4.1, 3.3, 1.9, 5.2, 2.9, 3.6, 4.8, 2.4, 3.0]
EPS = 1e-12  # cumulative probabilities clamped to [EPS, 1 - EPS] in AD


def digamma(x):
    r = 0.0
    while x < 8.0:
        r -= 1.0 / x
        x += 1.0
    f = 1.0 / (x * x)
    return r + math.log(x) - 0.5 / x - f * (1.0 / 12 - f * (1.0 / 120 - f * (1.0 / 252 - f * (1.0 / 240 - f / 132))))


def gamma_p(a, x):
    """Regularised lower incomplete gamma (series below a+1, else continued fraction)."""
    if x <= 0:
        return 0.0
    lg = math.lgamma(a)
    if x < a + 1.0:
        term = s = 1.0 / a
        ap = a
        for _ in range(10000):
            ap += 1.0
            term *= x / ap
            s += term
            if abs(term) < abs(s) * 1e-17:
                break
        return s * math.exp(-x + a * math.log(x) - lg)
    b = x + 1.0 - a
    c = 1.0 / 1e-300
    d = 1.0 / b
    h = d
    for i in range(1, 10000):
        an = -i * (i - a)
        b += 2.0
        d = an * d + b
        d = 1e-300 if abs(d) < 1e-300 else d
        c = b + an / c
        c = 1e-300 if abs(c) < 1e-300 else c
        d = 1.0 / d
        h *= d * c
        if abs(d * c - 1.0) < 1e-17:
            break
    return 1.0 - math.exp(-x + a * math.log(x) - lg) * h


def ks(xs, cdf):
    s = sorted(xs)
    n = len(s)
    return max(max((i + 1) / n - cdf(v), cdf(v) - i / n) for i, v in enumerate(s))


def ad(xs, cdf):
    s = sorted(xs)
    n = len(s)
    f = [min(max(cdf(v), EPS), 1 - EPS) for v in s]
    total = sum((2 * (i + 1) - 1) * (math.log(f[i]) + math.log(1 - f[n - 1 - i])) for i in range(n))
    return -n - total / n


def fits(x):
    n = len(x)
    out = {}
    m = sum(x) / n
    sd = math.sqrt(sum((v - m) ** 2 for v in x) / n)
    ll = sum(-0.5 * ((v - m) / sd) ** 2 - math.log(sd * math.sqrt(2 * math.pi)) for v in x)
    out['gaussian'] = (m, sd, ll, lambda v: 0.5 * math.erfc(-(v - m) / (sd * math.sqrt(2))))

    lam = 1.0 / m
    ll = sum(math.log(lam) - lam * v for v in x)
    out['exponential'] = (lam, 0.0, ll, lambda v: 1 - math.exp(-lam * v) if v > 0 else 0.0)

    a, b = min(x), max(x)
    ll = -n * math.log(b - a)
    out['uniform'] = (a, b, ll, lambda v: min(max((v - a) / (b - a), 0.0), 1.0))

    s = math.log(m) - sum(math.log(v) for v in x) / n
    lo, hi = 1e-6, 1e6
    for _ in range(300):
        mid = math.sqrt(lo * hi)
        if math.log(mid) - digamma(mid) - s > 0:
            lo = mid
        else:
            hi = mid
    k = math.sqrt(lo * hi)
    th = m / k
    ll = sum((k - 1) * math.log(v) - v / th - math.lgamma(k) - k * math.log(th) for v in x)
    out['gamma'] = (k, th, ll, lambda v: gamma_p(k, v / th))

    def profile(mu):
        c = n / sum(1.0 / (v - mu) for v in x)
        return sum(0.5 * math.log(c / (2 * math.pi)) - c / (2 * (v - mu)) - 1.5 * math.log(v - mu) for v in x), c

    lo, hi = a - 100 * (b - a), a - 1e-9
    g = (math.sqrt(5) - 1) / 2
    for _ in range(400):
        c1 = hi - g * (hi - lo)
        c2 = lo + g * (hi - lo)
        if profile(c1)[0] > profile(c2)[0]:
            hi = c2
        else:
            lo = c1
    mu = 0.5 * (lo + hi)
    ll, c = profile(mu)
    out['levy'] = (mu, c, ll, lambda v: math.erfc(math.sqrt(c / (2 * (v - mu)))) if v > mu else 0.0)
    return out


def mixture_em(x, comps, steps):
    """Textbook EM for a Gaussian mixture: E-step (responsibilities by
    log-sum-exp), then M-step (weights, means, variances about the new mean),
    `steps` times; also the log-likelihood before each M-step."""
    n = len(x)
    comps = [list(c) for c in comps]
    lls = []
    for _ in range(steps):
        resp = []
        ll = 0.0
        for v in x:
            t = [math.log(w) - math.log(s) - 0.5 * math.log(2 * math.pi) - 0.5 * ((v - m) / s) ** 2
                 for w, m, s in comps]
            top = max(t)
            e = [math.exp(a - top) for a in t]
            tot = sum(e)
            ll += top + math.log(tot)
            resp.append([a / tot for a in e])
        lls.append(ll)
        for j in range(len(comps)):
            w = sum(r[j] for r in resp)
            m = sum(r[j] * v for r, v in zip(resp, x)) / w
            var = sum(r[j] * (v - m) ** 2 for r, v in zip(resp, x)) / w
            comps[j] = [w / n, m, math.sqrt(var)]
    return comps, lls


MIXTURE_DATA = DATA + [9.5]
MIXTURE_STARTS = [
    [(0.5, 2.5, 1.0), (0.5, 5.0, 1.5)],
    [(1 / 3, 2.0, 0.5), (1 / 3, 3.5, 0.7), (1 / 3, 6.0, 1.5)],
]
MIXTURE_STEPS = 40


def main():
    n = len(DATA)
    for name, (p1, p2, ll, cdf) in fits(DATA).items():
        print('%-12s p1=%.12g p2=%.12g loglik=%.12g ks=%.12g ad=%.12g' % (name, p1, p2, ll, ks(DATA, cdf), ad(DATA, cdf)))
    # Information criteria for a log-likelihood of -31.5 with k = 2 and n = 20.
    ll, k = -31.5, 2
    aic = 2 * k - 2 * ll
    # Mixtures after a fixed number of EM steps; the C++ EM stops early only
    # when the log-likelihood changes by at most 1e-9 n, so the changes are
    # printed to show it does not.
    for start in MIXTURE_STARTS:
        comps, lls = mixture_em(MIXTURE_DATA, start, MIXTURE_STEPS)
        least = min(abs(a - b) for a, b in zip(lls[1:], lls[:-1]))
        print('mixture k=%d steps=%d smallest change=%.3g' % (len(start), MIXTURE_STEPS, least))
        for w, m, sd in comps:
            print('  w=%.15g mean=%.15g sd=%.15g' % (w, m, sd))
    print('criteria aic=%.12g aicc=%.12g bic=%.12g' % (aic, aic + 2 * k * (k + 1) / (n - k - 1), k * math.log(n) - 2 * ll))


if __name__ == '__main__':
    main()
