#include "HybridGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace statfit {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Arguments of the exponential below this give +0 exactly: no call.
constexpr double kUnderflowArgument = -746.0;
// The screening exponential works down to here; a candidate with an
// argument between this and just below the underflow limit (or a NaN one)
// is scored exactly instead.
constexpr double kScreenLowest = -700.0;
constexpr double kScreenUnderflow = -747.0;
// Bound of the screening error relative to the sum of the compared heights:
// the polynomial exponential and the reciprocal products are good to a few
// 1e-13; the bound leaves three orders of magnitude.
constexpr double kScreenTolerance = 1e-9;

// The error of one Gaussian candidate: the same operations in the same order
// as the theoretical density, the trapezoid area and the distance. The loops
// without calls are vectorised (IEEE division and multiplication give the
// same result in vector registers; the sums stay sequential).
__attribute__((optimize("tree-vectorize"))) double gaussianCandidateSum(const double* xs, const double* ds,
                                                                        const double* gaps, double* y,
                                                                        double* terms, size_t K, double u,
                                                                        double tv, double nm)
{
    for (size_t k = 0; k < K; ++k) {
        const double d = xs[k] - u;
        y[k] = -(d * d) / tv;
    }
    for (size_t k = 0; k < K; ++k) y[k] = y[k] < kUnderflowArgument ? 0.0 : std::exp(y[k]);
    for (size_t k = 0; k < K; ++k) y[k] = y[k] / nm;
    for (size_t k = 1; k < K; ++k) terms[k] = gaps[k] * (y[k - 1] + y[k]) / 2.0;
    double area = 0.0;
    for (size_t k = 1; k < K; ++k) area += terms[k];
    for (size_t k = 0; k < K; ++k) terms[k] = std::fabs(y[k] / area - ds[k]);
    double sum = 0.0;
    for (size_t k = 0; k < K; ++k)
        if (ds[k] != 0.0) sum += terms[k];
    return sum;
}

// Stable ascending order of non-negative keys (NaN already mapped to the
// rejection value): an LSD radix sort over the IEEE bit patterns, which for
// non-negative doubles order like the values, one byte per pass, no pass for
// a byte that all keys share. Equal keys keep their index order.
void radixSortIndices(const std::vector<double>& keys, std::vector<uint32_t>& order)
{
    const size_t n = keys.size();
    std::vector<uint64_t> bits(n), bitsTmp(n);
    std::vector<uint32_t> tmp(n);
    order.resize(n);
    std::vector<uint32_t> count(8 * 256, 0);
    for (size_t k = 0; k < n; ++k) {
        double v = keys[k];
        if (v == 0.0) v = 0.0;  // -0 sorts with +0
        uint64_t b;
        std::memcpy(&b, &v, sizeof v);
        bits[k] = b;
        order[k] = static_cast<uint32_t>(k);
        for (int pass = 0; pass < 8; ++pass) ++count[static_cast<size_t>(pass) * 256 + ((b >> (8 * pass)) & 0xFFu)];
    }
    for (int pass = 0; pass < 8; ++pass) {
        uint32_t* c = &count[static_cast<size_t>(pass) * 256];
        const int shift = 8 * pass;
        if (n == 0 || c[(bits[0] >> shift) & 0xFFu] == n) continue;
        uint32_t sum = 0;
        for (int d = 0; d < 256; ++d) {
            const uint32_t c0 = c[d];
            c[d] = sum;
            sum += c0;
        }
        for (size_t k = 0; k < n; ++k) {
            const uint32_t slot = c[(bits[k] >> shift) & 0xFFu]++;
            bitsTmp[slot] = bits[k];
            tmp[slot] = order[k];
        }
        bits.swap(bitsTmp);
        order.swap(tmp);
    }
}

// ---------------------------------------------------------------- screening

// The helpers below pass vectors by value only inside always-inlined code,
// so the calling convention of wide vectors never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

// One row of the grid (one u) over its accepted F values, laid out across F
// so that every operation runs on a vector of candidates.
struct ScreenRow {
    const double* xs;
    const double* ds;
    const double* gaps;
    size_t K;
    double u;
    const double* negInvTwoVar;  // -1 / (2 F^2), padded with -1
    const double* invNorm;       // 1 / sqrt(2 pi F^2), padded with 0
    size_t width;                // a multiple of 8
    double* y;                   // K x width scratch
    double* area;                // width
    double* sum;                 // width: sum of |h - d| over non-zero d
    double* mag;                 // width: sum of h + d over non-zero d
    double* doubt;               // width: non-zero where the screen cannot tell
};

template <typename VD>
inline __attribute__((always_inline)) VD loadV(const double* p)
{
    VD v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename To, typename From>
inline __attribute__((always_inline)) To bitCast(const From& v)
{
    static_assert(sizeof(To) == sizeof(From), "same size");
    To out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}

template <typename VD>
inline __attribute__((always_inline)) void storeV(double* p, VD v)
{
    std::memcpy(p, &v, sizeof v);
}

// exp(a) for a in [-700, 0]: a = n ln 2 + r with |r| <= ln 2 / 2, the
// degree-11 Taylor polynomial of e^r and 2^n from its bits. Relative error
// below 1e-14.
template <typename VD, typename VI>
inline __attribute__((always_inline)) VD screenExp(VD a)
{
    const VD shift = VD{} + 0x1.8p52;
    const VD z = a * 1.4426950408889634 + shift;
    const VI bits = bitCast<VI>(z);
    const VD n = z - shift;
    const VD r = (a - n * 0x1.62e42fefa3800p-1) - n * 0x1.ef35793c76730p-45;
    VD p = VD{} + 1.0 / 39916800.0;
    p = p * r + 1.0 / 3628800.0;
    p = p * r + 1.0 / 362880.0;
    p = p * r + 1.0 / 40320.0;
    p = p * r + 1.0 / 5040.0;
    p = p * r + 1.0 / 720.0;
    p = p * r + 1.0 / 120.0;
    p = p * r + 1.0 / 24.0;
    p = p * r + 1.0 / 6.0;
    p = p * r + 0.5;
    p = p * r + 1.0;
    p = p * r + 1.0;
    const VI scaleBits = (bits << 52) + 0x3FF0000000000000L;
    const VD scale = bitCast<VD>(scaleBits);
    return p * scale;
}

template <typename VD, typename VI>
inline __attribute__((always_inline)) void screenRowBody(const ScreenRow& s)
{
    constexpr size_t W = sizeof(VD) / sizeof(double);
    const VI signMask = VI{} + 0x7FFFFFFFFFFFFFFFL;
    for (size_t c = 0; c < s.width; c += W) {
        storeV(s.area + c, VD{});
        storeV(s.doubt + c, VD{});
    }
    for (size_t k = 0; k < s.K; ++k) {
        const double d = s.xs[k] - s.u;
        const VD dd = VD{} + d * d;
        double* yk = s.y + k * s.width;
        const double* yPrev = k ? yk - s.width : nullptr;
        const VD halfGap = VD{} + (k ? s.gaps[k] * 0.5 : 0.0);
        for (size_t c = 0; c < s.width; c += W) {
            const VD a = dd * loadV<VD>(s.negInvTwoVar + c);
            const VI inRange = a >= kScreenLowest;
            const VI underflow = a < kScreenUnderflow;
            const VI unsure = ~inRange & ~underflow;
            const VD safeA = inRange ? a : VD{};
            const VD e = screenExp<VD, VI>(safeA) * loadV<VD>(s.invNorm + c);
            const VD h = inRange ? e : VD{};
            storeV(yk + c, h);
            const VI doubt = bitCast<VI>(loadV<VD>(s.doubt + c)) | unsure;
            storeV(s.doubt + c, bitCast<VD>(doubt));
            if (yPrev) storeV(s.area + c, loadV<VD>(s.area + c) + halfGap * (loadV<VD>(yPrev + c) + h));
        }
    }
    for (size_t c = 0; c < s.width; c += W) {
        storeV(s.sum + c, VD{});
        storeV(s.mag + c, VD{});
        storeV(s.area + c, 1.0 / loadV<VD>(s.area + c));  // now its reciprocal
    }
    for (size_t k = 0; k < s.K; ++k) {
        if (s.ds[k] == 0.0) continue;
        const VD dk = VD{} + s.ds[k];
        const double* yk = s.y + k * s.width;
        for (size_t c = 0; c < s.width; c += W) {
            const VD h = loadV<VD>(yk + c) * loadV<VD>(s.area + c);
            const VD diff = h - dk;
            const VD absDiff = bitCast<VD>(bitCast<VI>(diff) & signMask);
            storeV(s.sum + c, loadV<VD>(s.sum + c) + absDiff);
            storeV(s.mag + c, loadV<VD>(s.mag + c) + h + dk);
        }
    }
}

typedef double V2D __attribute__((vector_size(16)));
typedef long V2I __attribute__((vector_size(16)));  // the type of a comparison
typedef double V4D __attribute__((vector_size(32)));
typedef long V4I __attribute__((vector_size(32)));

void screenRowGeneric(const ScreenRow& s) { screenRowBody<V2D, V2I>(s); }

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("avx2,fma"))) void screenRowAvx2(const ScreenRow& s) { screenRowBody<V4D, V4I>(s); }
#endif

typedef void (*ScreenFn)(const ScreenRow&);

ScreenFn screenFunction()
{
#if defined(__x86_64__) && defined(__GNUC__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma")) return screenRowAvx2;
#endif
    return screenRowGeneric;
}

size_t roundUp8(size_t n) { return (n + 7) / 8 * 8; }

}  // namespace

void HybridGrid::clear()
{
    keys_.clear();
    exact_.clear();
    Fs_.clear();
    best_ = -1;
    gaussian_ = false;
    xs_.clear();
    ds_.clear();
    gaps_.clear();
    twoVar_.clear();
    norm_.clear();
    nonZero_ = 0;
}

void HybridGrid::setAxes(double u0, double stepU, double F0, double stepF, double zeroF, double third,
                         double fourth)
{
    clear();
    u0_ = u0;
    stepU_ = stepU;
    F0_ = F0;
    stepF_ = stepF;
    third_ = third;
    fourth_ = fourth;
    Fs_.resize(kCols);
    for (size_t j = 0; j < static_cast<size_t>(kCols); ++j) {
        const double F = rawF(j);
        Fs_[j] = F == 0.0 ? zeroF : F;
    }
}

void HybridGrid::searchWith(const std::function<double(double, double)>& error)
{
    const size_t total = static_cast<size_t>(kRows) * kCols;
    keys_.assign(total, 0.0);
    exact_.assign(total, 1);
    gaussian_ = false;
    best_ = -1;
    for (size_t row = 0; row < static_cast<size_t>(kRows); ++row) {
        const double uRow = u(row);
        double* keys = &keys_[row * kCols];
        for (size_t j = 0; j < static_cast<size_t>(kCols); ++j) {
            const double e = error(uRow, Fs_[j]);
            keys[j] = std::isnan(e) ? kRejectedError : e;
        }
    }
    for (size_t k = 0; k < total; ++k)
        if (best_ < 0 || keys_[k] < keys_[static_cast<size_t>(best_)]) best_ = static_cast<long>(k);
}

double HybridGrid::exactGaussianKey(size_t index)
{
    const size_t row = index / kCols;
    const size_t j = index % kCols;
    const double uRow = u(row);
    if (uRow < 4.0 * rawF(j)) return kRejectedError;
    const double sum = gaussianCandidateSum(xs_.data(), ds_.data(), gaps_.data(), y_.data(), terms_.data(),
                                            xs_.size(), uRow, twoVar_[j], norm_[j]);
    const double e = sum / static_cast<double>(nonZero_);
    return std::isnan(e) ? kRejectedError : e;
}

void HybridGrid::searchGaussian(const PDF& density)
{
    const size_t total = static_cast<size_t>(kRows) * kCols;
    const size_t K = density.size();
    gaussian_ = true;
    best_ = -1;
    xs_.assign(K, 0.0);
    ds_.assign(K, 0.0);
    gaps_.assign(K, 0.0);
    nonZero_ = 0;
    for (size_t k = 0; k < K; ++k) {
        xs_[k] = density[k].x;
        ds_[k] = density[k].y;
        if (ds_[k] != 0.0) ++nonZero_;
        if (k) gaps_[k] = std::fabs(density[k - 1].x - density[k].x);
    }
    twoVar_.resize(kCols);
    norm_.resize(kCols);
    for (size_t j = 0; j < static_cast<size_t>(kCols); ++j) {
        const double sd = Fs_[j];
        twoVar_[j] = 2.0 * sd * sd;
        norm_[j] = std::sqrt(sd * sd * 2.0 * kPi);
    }
    y_.assign(K, 0.0);
    terms_.assign(K, 0.0);
    keys_.assign(total, kRejectedError);
    exact_.assign(total, 1);

    // Without a non-zero histogram height every error is 0/0.
    if (nonZero_ == 0 || K < 2) {
        best_ = 0;
        return;
    }

    const size_t width = roundUp8(kCols);
    std::vector<double> negInvTwoVar(width), invNorm(width), y(K * width), area(width), sum(width), mag(width),
        doubt(width);
    std::vector<size_t> columns(kCols);
    const ScreenFn screen = screenFunction();
    const double count = static_cast<double>(nonZero_);

    // Screening: a bound [key, upper] of every candidate's error, the
    // smallest upper bound over the grid.
    double bestUpper = std::numeric_limits<double>::infinity();
    for (size_t row = 0; row < static_cast<size_t>(kRows); ++row) {
        const double uRow = u(row);
        size_t m = 0;
        for (size_t j = 0; j < static_cast<size_t>(kCols); ++j) {
            if (uRow < 4.0 * rawF(j)) continue;  // rejected: the key stays exact
            columns[m] = j;
            negInvTwoVar[m] = -1.0 / twoVar_[j];
            invNorm[m] = 1.0 / norm_[j];
            ++m;
        }
        if (m == 0) {
            bestUpper = std::min(bestUpper, kRejectedError);
            continue;
        }
        for (size_t c = m; c < width; ++c) {
            negInvTwoVar[c] = -1.0;
            invNorm[c] = 0.0;
        }
        const ScreenRow s{xs_.data(), ds_.data(), gaps_.data(), K, uRow, negInvTwoVar.data(), invNorm.data(),
                          width, y.data(), area.data(), sum.data(), mag.data(), doubt.data()};
        screen(s);
        double* keys = &keys_[row * kCols];
        uint8_t* exact = &exact_[row * kCols];
        for (size_t c = 0; c < m; ++c) {
            const size_t j = columns[c];
            uint64_t doubtBits;
            std::memcpy(&doubtBits, &doubt[c], sizeof doubtBits);
            const double approx = sum[c] / count;
            const double margin = kScreenTolerance * mag[c] / count;
            if (doubtBits || !std::isfinite(approx) || !std::isfinite(margin)) {
                // Subnormal heights, an undefined area: score it exactly.
                keys[j] = exactGaussianKey(row * kCols + j);
                bestUpper = std::min(bestUpper, keys[j]);
                continue;
            }
            keys[j] = approx - margin;
            exact[j] = 0;
            bestUpper = std::min(bestUpper, approx + margin);
        }
        // A row with a rejected column can still lose to 999999 only when
        // nothing else is defined; that bound is exact.
        if (m < static_cast<size_t>(kCols)) bestUpper = std::min(bestUpper, kRejectedError);
    }

    // Only a candidate whose lower bound reaches the smallest upper bound
    // can be the best: score those exactly and take the smallest error, the
    // earliest on ties.
    double bestKey = 0.0;
    for (size_t k = 0; k < total; ++k) {
        if (keys_[k] > bestUpper) continue;
        if (!exact_[k]) {
            keys_[k] = exactGaussianKey(k);
            exact_[k] = 1;
        }
        if (best_ < 0 || keys_[k] < bestKey) {
            best_ = static_cast<long>(k);
            bestKey = keys_[k];
        }
    }
}

void HybridGrid::scoreAllExactly()
{
    for (size_t k = 0; k < keys_.size(); ++k) {
        if (exact_[k]) continue;
        keys_[k] = exactGaussianKey(k);
        exact_[k] = 1;
    }
}

HybridGrid::Candidate HybridGrid::candidate(size_t index)
{
    if (index >= keys_.size()) return Candidate{};
    if (!exact_[index]) {
        keys_[index] = exactGaussianKey(index);
        exact_[index] = 1;
    }
    const size_t row = index / kCols;
    const size_t j = index % kCols;
    return Candidate{u(row), Fs_[j], third_, fourth_, keys_[index], 1.0, 0.0};
}

std::vector<HybridGrid::Candidate> HybridGrid::sortedCandidates()
{
    scoreAllExactly();
    std::vector<uint32_t> order;
    radixSortIndices(keys_, order);
    std::vector<Candidate> out;
    out.reserve(order.size());
    for (uint32_t idx : order) out.push_back(candidate(idx));
    return out;
}

}  // namespace statfit
