#include "GaussianPairing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <gsl/gsl_randist.h>

// Vectors pass by value only inside always-inlined helpers.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace {

// GSL's "random128-glibc2" state: x[i] += x[j] per word, j = i - 3 (mod 31).
struct Random128State {
    int i;
    int j;
    long x[31];
};

constexpr double kTolerance = 0.0001;  // |y - x - delta| <= this pairs x with y
constexpr size_t kChunkWords = size_t(1) << 15;

// The uniform in (0, 1) of one generator word, as gsl_rng_uniform_pos reads it
// (0 means the word is skipped).
inline double uniformOf(uint64_t word) { return static_cast<double>((word >> 1) & 0x7FFFFFFFu) / 2147483648.0; }
inline bool zeroWord(uint64_t word) { return ((word >> 1) & 0x7FFFFFFFu) == 0; }

// Bounds of A(r2) = -2 ln(r2) / r2 over the cells [c/N, (c+1)/N] of r2,
// widened a little for rounding.
constexpr int kCells = 4096;
struct CellBounds {
    double lo[kCells];
    double hi[kCells];
};

const CellBounds& cellBounds()
{
    static const CellBounds table = [] {
        CellBounds t{};
        auto A = [](double r2) { return -2.0 * std::log(r2) / r2; };
        for (int c = 0; c < kCells; ++c) {
            const double a = static_cast<double>(c) / kCells;
            const double b = static_cast<double>(c + 1) / kCells;
            t.hi[c] = c == 0 ? std::numeric_limits<double>::infinity() : A(a) * (1.0 + 1e-9) + 1e-300;
            t.lo[c] = c + 1 == kCells ? 0.0 : A(b) * (1.0 - 1e-9);
        }
        return t;
    }();
    return table;
}

}  // namespace

// The values g = x - m that can pass the test for one target, widened for
// the rounding of the sums, and the bounds that decide the sign of x.
struct GaussianPairing::Window {
    double y = 0.0, delta = 0.0;
    double lo = 0.0, hi = 0.0;
    double posLow2 = 0.0, hi2 = 0.0;  // g > 0: g^2 in [max(lo, 0)^2, hi^2]
    double negLow2 = 0.0, lo2 = 0.0;  // g < 0: g^2 in [max(-hi, 0)^2, lo^2]
    bool posPossible = false, negPossible = false;
    double m2lo = 0.0, m2hi = 0.0;  // bounds of m^2
    bool mNonNegative = false;
    double s = 0.0;
};

namespace {

template <typename To, typename From>
inline __attribute__((always_inline)) To bitCast(const From& v)
{
    static_assert(sizeof(To) == sizeof(From), "same size");
    To out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

typedef double V2D __attribute__((vector_size(16)));
typedef long V2I __attribute__((vector_size(16)));  // the type of a comparison
typedef double V4D __attribute__((vector_size(32)));
typedef long V4I __attribute__((vector_size(32)));

// One bit per lane of a comparison result, lane 0 lowest.
template <typename VI>
inline __attribute__((always_inline)) unsigned laneBits(VI m)
{
    constexpr size_t W = sizeof(VI) / sizeof(long);
    unsigned bits = 0;
    for (size_t l = 0; l < W; ++l) bits |= static_cast<unsigned>(m[l] & 1) << l;
    return bits;
}

}  // namespace

// The polar pairs of one block, one bit per pair (pair q is bit q % 64 of
// word q / 64): accepted (r2 in (0, 1]); certainly non-negative and unable
// to pass; to be computed (it might pass, or its sign is in doubt). `zero`
// tells that a word of the block is skipped by GSL (a uniform of 0), which
// shifts the pairs: the block is then drawn one pair at a time instead.
struct GaussianPairing::BlockMasks {
    uint64_t accepted[kPairsPerBlock / 64];
    uint64_t certainNonNegative[kPairsPerBlock / 64];
    uint64_t compute[kPairsPerBlock / 64];
    bool zero;
};

namespace {

template <typename VD, typename VI>
inline __attribute__((always_inline)) void classifyBody(const uint64_t* words, const GaussianPairing::Window& w,
                                                        const CellBounds& b, GaussianPairing::BlockMasks& out)
{
    constexpr size_t W = sizeof(VD) / sizeof(double);
    const VI mask31 = VI{} + 0x7FFFFFFFL;
    const VI exponent52 = VI{} + 0x4330000000000000L;
    const VI lastCell = VI{} + static_cast<long>(kCells - 1);
    const VD zero = VD{};
    const VI posPossible = w.posPossible ? ~VI{} : VI{};
    const VI negPossible = w.negPossible ? ~VI{} : VI{};
    VI zeroWords = VI{};
    constexpr size_t kPairsPerBlock = GaussianPairing::kPairsPerBlock;
    for (size_t k = 0; k < kPairsPerBlock / 64; ++k) out.accepted[k] = out.certainNonNegative[k] = out.compute[k] = 0;
    for (size_t q = 0; q < kPairsPerBlock; q += W) {
        VI first, second;
        for (size_t l = 0; l < W; ++l) {
            first[l] = static_cast<long>(words[2 * (q + l)]);
            second[l] = static_cast<long>(words[2 * (q + l) + 1]);
        }
        const VI ka = (first >> 1) & mask31;
        const VI kb = (second >> 1) & mask31;
        zeroWords |= (ka == VI{}) | (kb == VI{});
        // The 31-bit integers as doubles: exact through the 2^52 bias.
        const VD ua = (bitCast<VD>(ka | exponent52) - 0x1p52) * (1.0 / 2147483648.0);
        const VD ub = (bitCast<VD>(kb | exponent52) - 0x1p52) * (1.0 / 2147483648.0);
        const VD u = -1.0 + 2.0 * ua;
        const VD v = -1.0 + 2.0 * ub;
        const VD r2 = u * u + v * v;
        const VI accepted = (r2 <= 1.0) & (r2 != zero);
        const VD sy = w.s * v;
        const VD sy2 = sy * sy;
        // The cell of r2 (at a cell boundary either neighbour bounds it).
        VI cell = bitCast<VI>((r2 * static_cast<double>(kCells) - 0.5) + 0x1.8p52) & (VI{} + 0xFFFFFL);
        cell = cell > lastCell ? lastCell : cell;
        VD cellLo, cellHi;
        for (size_t l = 0; l < W; ++l) {
            cellLo[l] = b.lo[cell[l]];
            cellHi[l] = b.hi[cell[l]];
        }
        const VD gLo2 = sy2 * cellLo;
        const VD gHi2 = sy2 * cellHi;
        const VI positive = sy > zero;
        const VI negative = sy < zero;
        const VI candPos = posPossible & (gHi2 >= w.posLow2) & (gLo2 <= w.hi2);
        const VI candNeg = negPossible & (gHi2 >= w.negLow2) & (gLo2 <= w.lo2);
        const VI candidate = (positive & candPos) | (negative & candNeg) | (~positive & ~negative);
        const VI syNonNeg = sy >= zero;
        const VI smallG = gHi2 < w.m2lo;  // |g| < |m| for sure
        const VI largeG = gLo2 > w.m2hi;  // |g| > |m| for sure
        VI nonNeg, neg;
        if (w.mNonNegative) {
            nonNeg = syNonNeg | smallG;
            neg = ~syNonNeg & ~smallG & largeG;
        } else {
            nonNeg = syNonNeg & largeG;
            neg = ~syNonNeg | (~largeG & smallG);
        }
        const size_t word = q / 64;
        const unsigned shift = static_cast<unsigned>(q % 64);
        out.accepted[word] |= static_cast<uint64_t>(laneBits(accepted)) << shift;
        out.certainNonNegative[word] |= static_cast<uint64_t>(laneBits(accepted & ~candidate & nonNeg)) << shift;
        out.compute[word] |= static_cast<uint64_t>(laneBits(accepted & (candidate | (~nonNeg & ~neg)))) << shift;
    }
    bool anyZero = false;
    for (size_t l = 0; l < W; ++l) anyZero |= zeroWords[l] != 0;
    out.zero = anyZero;
}

void classifyGeneric(const uint64_t* words, const GaussianPairing::Window& w, const CellBounds& b,
                     GaussianPairing::BlockMasks& out)
{
    classifyBody<V2D, V2I>(words, w, b, out);
}

#if defined(__x86_64__) && defined(__GNUC__)
// No FMA: r2 = u u + v v must round exactly as GSL's code does.
__attribute__((target("avx2"))) void classifyAvx2(const uint64_t* words, const GaussianPairing::Window& w,
                                                  const CellBounds& b, GaussianPairing::BlockMasks& out)
{
    classifyBody<V4D, V4I>(words, w, b, out);
}
#endif

typedef void (*ClassifyFn)(const uint64_t*, const GaussianPairing::Window&, const CellBounds&,
                           GaussianPairing::BlockMasks&);

ClassifyFn classifyFunction()
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) return classifyAvx2;
#endif
    return classifyGeneric;
}

inline bool bitOf(const uint64_t* words, size_t q) { return (words[q / 64] >> (q % 64)) & 1u; }

}  // namespace

GaussianPairing::GaussianPairing(gsl_rng* r, double m, double s)
    : rng_(r), m_(m), s_(s), last_(std::numeric_limits<double>::quiet_NaN()), masks_(new BlockMasks())
{
    if (!r || gsl_rng_size(r) != sizeof(Random128State) || std::strcmp(gsl_rng_name(r), "random128-glibc2") != 0)
        return;
    const Random128State* state = static_cast<const Random128State*>(gsl_rng_state(r));
    if (state->i < 0 || state->i >= 31 || state->j < 0 || state->j >= 31 || (state->i - state->j + 31) % 31 != 3)
        return;
    i0_ = state->i;
    j0_ = state->j;
    seq_.assign(31 + kChunkWords + 4 * kPairsPerBlock, 0);
    for (int p = 0; p < 31; ++p) seq_[static_cast<size_t>(p)] = static_cast<uint64_t>(state->x[(i0_ + p) % 31]);
    pos_ = end_ = 31;

    // Self-check on a copy of the generator: the same words and the same
    // Gaussian values, then the same next word.
    gsl_rng* copy = gsl_rng_clone(r);
    if (!copy) return;
    bool same = true;
    for (int k = 0; k < 64 && same; ++k) {
        const double g = gsl_ran_gaussian(copy, 1.7);
        double u, v, r2;
        nextPolar(u, v, r2);
        same = g == 1.7 * v * std::sqrt(-2.0 * std::log(r2) / r2);
    }
    if (same) {
        if (end_ - pos_ < 1) refill(1);
        same = gsl_rng_get(copy) == ((seq_[pos_] >> 1) & 0x7FFFFFFFu);
    }
    gsl_rng_free(copy);
    // Start over at the generator's own position (the words stay valid).
    pos_ = 31;
    consumed_ = 0;
    fast_ = same;
}

GaussianPairing::~GaussianPairing() { writeBack(); }

void GaussianPairing::writeBack()
{
    if (!fast_) return;
    Random128State* state = static_cast<Random128State*>(gsl_rng_state(rng_));
    const int i = static_cast<int>((static_cast<uint64_t>(i0_) + consumed_) % 31);
    state->i = i;
    state->j = static_cast<int>((static_cast<uint64_t>(j0_) + consumed_) % 31);
    for (int p = 0; p < 31; ++p)
        state->x[(i + p) % 31] = static_cast<long>(seq_[pos_ - 31 + static_cast<size_t>(p)]);
}

void GaussianPairing::refill(size_t needed)
{
    if (pos_ > 31) {
        const size_t from = pos_ - 31;
        std::memmove(seq_.data(), seq_.data() + from, (end_ - from) * sizeof(uint64_t));
        end_ -= from;
        pos_ = 31;
    }
    const size_t target = std::max(pos_ + needed, std::min(seq_.size(), pos_ + kChunkWords));
    if (seq_.size() < target) seq_.resize(target);
    // Three independent chains (each word needs the one three back), kept
    // in registers.
    uint64_t* q = seq_.data();
    size_t k = end_;
    uint64_t a = q[k - 3], b = q[k - 2], c = q[k - 1];
    for (; k + 3 <= target; k += 3) {
        a += q[k - 31];
        b += q[k - 30];
        c += q[k - 29];
        q[k] = a;
        q[k + 1] = b;
        q[k + 2] = c;
    }
    for (; k < target; ++k) q[k] = q[k - 31] + q[k - 3];
    end_ = target;
}

void GaussianPairing::nextPolar(double& u, double& v, double& r2)
{
    auto uniformPos = [this] {
        for (;;) {
            if (pos_ >= end_) refill(1);
            const uint64_t word = seq_[pos_++];
            ++consumed_;
            if (!zeroWord(word)) return uniformOf(word);
        }
    };
    do {
        u = -1 + 2 * uniformPos();
        v = -1 + 2 * uniformPos();
        r2 = u * u + v * v;
    } while (r2 > 1.0 || r2 == 0);
}

bool GaussianPairing::exactDraw(const Window& w, double /*pu*/, double pv, double r2, bool& found, double& x)
{
    x = m_ + s_ * pv * std::sqrt(-2.0 * std::log(r2) / r2);
    if (!(x >= 0.0)) return false;
    last_ = x;
    lastIsPair_ = false;
    if (std::fabs(w.y - x - w.delta) <= kTolerance) {
        found = true;
        return true;
    }
    return false;
}

double GaussianPairing::lastNonNegative()
{
    if (lastIsPair_) {
        last_ = m_ + s_ * lastV_ * std::sqrt(-2.0 * std::log(lastR2_) / lastR2_);
        lastIsPair_ = false;
    }
    return last_;
}

long long GaussianPairing::pair(double y, double delta, long long budget, bool& found, double& x)
{
    found = false;
    if (budget <= 0) return 0;
    return fast_ ? pairFast(y, delta, budget, found, x) : pairWithGsl(y, delta, budget, found, x);
}

long long GaussianPairing::pairWithGsl(double y, double delta, long long budget, bool& found, double& x)
{
    long long used = 0;
    while (used < budget) {
        ++used;
        x = m_ + gsl_ran_gaussian(rng_, s_);
        if (!(x >= 0.0)) continue;
        last_ = x;
        lastIsPair_ = false;
        if (std::fabs(y - x - delta) <= kTolerance) {
            found = true;
            break;
        }
    }
    return used;
}

long long GaussianPairing::pairFast(double y, double delta, long long budget, bool& found, double& x)
{
    Window w;
    w.y = y;
    w.delta = delta;
    w.s = s_;
    const double m = m_;
    const double t = y - delta;
    const double slack = 1e-12 * (std::fabs(y) + std::fabs(delta) + std::fabs(m) + std::fabs(t));
    const double half = kTolerance * (1.0 + 1e-9) + slack;
    w.lo = t - m - half;
    w.hi = t - m + half;
    w.posPossible = w.hi >= 0.0;
    w.posLow2 = std::max(w.lo, 0.0) * std::max(w.lo, 0.0);
    w.hi2 = w.hi * w.hi;
    w.negPossible = w.lo <= 0.0;
    w.negLow2 = std::max(-w.hi, 0.0) * std::max(-w.hi, 0.0);
    w.lo2 = w.lo * w.lo;
    w.m2hi = m * m * (1.0 + 1e-9) + slack * slack;
    w.m2lo = m * m * (1.0 - 1e-9) - slack;
    w.mNonNegative = m >= 0.0;

    static const ClassifyFn classify = classifyFunction();
    const CellBounds& bounds = cellBounds();
    const size_t P = kPairsPerBlock;
    long long used = 0;
    while (used < budget) {
        if (end_ - pos_ < 2 * P) refill(2 * P);
        const uint64_t* words = seq_.data() + pos_;
        BlockMasks& masks = *masks_;
        classify(words, w, bounds, masks);
        if (masks.zero) {
            // A skipped word shifts the pairs: these draws one at a time,
            // each computed, until the block's words are used.
            const size_t stop = pos_ + 2 * P;
            while (used < budget && pos_ < stop) {
                double u, v, r2;
                nextPolar(u, v, r2);
                ++used;
                if (exactDraw(w, u, v, r2, found, x)) return used;
            }
            continue;
        }
        long long acceptedCount = 0;
        uint64_t anyCompute = 0;
        for (size_t k = 0; k < P / 64; ++k) {
            acceptedCount += __builtin_popcountll(masks.accepted[k]);
            anyCompute |= masks.compute[k];
        }
        if (!anyCompute && used + acceptedCount < budget) {
            used += acceptedCount;
            for (size_t k = P / 64; k-- > 0;) {
                if (!masks.certainNonNegative[k]) continue;
                const size_t q = k * 64 + 63 - static_cast<size_t>(__builtin_clzll(masks.certainNonNegative[k]));
                const double u = -1 + 2 * uniformOf(words[2 * q]);
                lastIsPair_ = true;
                lastV_ = -1 + 2 * uniformOf(words[2 * q + 1]);
                lastR2_ = u * u + lastV_ * lastV_;
                break;
            }
            pos_ += 2 * P;
            consumed_ += 2 * P;
            continue;
        }
        // Draw by draw through the block.
        for (size_t q = 0; q < P; ++q) {
            if (!bitOf(masks.accepted, q)) continue;
            ++used;
            const double u = -1 + 2 * uniformOf(words[2 * q]);
            const double v = -1 + 2 * uniformOf(words[2 * q + 1]);
            if (bitOf(masks.compute, q)) {
                if (exactDraw(w, u, v, u * u + v * v, found, x)) {
                    pos_ += 2 * (q + 1);
                    consumed_ += 2 * (q + 1);
                    return used;
                }
            } else if (bitOf(masks.certainNonNegative, q)) {
                lastIsPair_ = true;
                lastV_ = v;
                lastR2_ = u * u + v * v;
            }
            if (used == budget) {
                pos_ += 2 * (q + 1);
                consumed_ += 2 * (q + 1);
                return used;
            }
        }
        pos_ += 2 * P;
        consumed_ += 2 * P;
    }
    return used;
}
