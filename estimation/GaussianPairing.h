#pragma once

// The pairing of the small-sample regression: Gaussian draws x = m +
// gaussian(s) from a GSL "random128-glibc2" generator until one lands within
// 0.0001 of a target, often millions of draws per target.
//
// The draws are exactly those of gsl_ran_gaussian (the polar Box-Muller
// method over gsl_rng_uniform_pos), and the generator is left exactly where
// gsl_ran_gaussian would leave it; only the work per draw is less. The
// generator's additive lagged-Fibonacci sequence is produced in blocks, the
// polar pairs of a block are screened together (a table of bounds of
// -2 ln(r2) / r2 decides, without the logarithm, that most draws can neither
// hit the target nor change sign), and every draw the screen cannot decide
// is computed exactly as GSL computes it. A self-check at construction falls
// back to calling GSL when the installed library lays out its state
// differently.
#include <gsl/gsl_rng.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "statfit_global.h"

class STATFIT_EXPORT GaussianPairing {
public:
    // The generator must stay alive, and be used by nobody else, until this
    // object is destroyed.
    GaussianPairing(gsl_rng* r, double m, double s);
    ~GaussianPairing();
    GaussianPairing(const GaussianPairing&) = delete;
    GaussianPairing& operator=(const GaussianPairing&) = delete;

    // Draws until x >= 0 and |y - x - delta| <= 0.0001, at most `budget`
    // draws. Returns the number of draws taken; `found` tells whether the
    // last one passed (then x holds it).
    long long pair(double y, double delta, long long budget, bool& found, double& x);

    // The last non-negative draw of all calls so far; NaN when there was none.
    double lastNonNegative();

    // Whether the blocks run (false: every draw calls GSL).
    bool fast() const { return fast_; }

    static constexpr size_t kPairsPerBlock = 256;
    struct Window;      // one target's screening bounds
    struct BlockMasks;  // the screen's verdicts on one block

private:
    long long pairWithGsl(double y, double delta, long long budget, bool& found, double& x);
    long long pairFast(double y, double delta, long long budget, bool& found, double& x);
    void refill(size_t needed);
    void nextPolar(double& u, double& v, double& r2);  // one accepted pair, scalar
    bool exactDraw(const Window& w, double pu, double pv, double r2, bool& found, double& x);
    void writeBack();

    gsl_rng* rng_;
    double m_;
    double s_;
    bool fast_ = false;

    // The last non-negative draw: exact, or as its polar pair.
    double last_;
    bool lastIsPair_ = false;
    double lastV_ = 0.0, lastR2_ = 0.0;

    // The generator's words in sequence order: seq_[0..31) the 31 words of
    // the state (oldest first), then every word produced since.
    std::vector<uint64_t> seq_;
    size_t pos_ = 31;   // the next word to consume
    size_t end_ = 31;   // words produced
    uint64_t consumed_ = 0;
    int i0_ = 0, j0_ = 0;
    std::unique_ptr<BlockMasks> masks_;
};
