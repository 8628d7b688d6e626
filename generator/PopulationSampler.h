#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "usermodelkit_global.h"

// The uniform levels of a sampled population: per virtual user one level
// in (0, 1) per parameter, which the engine turns into a value through the
// parameter's cumulative curve (inverse-CDF sampling).
//
// The generator is std::mt19937_64 seeded with the seed as given
// (std::mt19937_64(seed)); its output is fixed by the C++ standard, so the
// same seed gives the same population on every platform. Each level takes
// exactly one 64-bit draw: u = (top 52 bits + 0.5) / 2^52, never 0 or 1
// (every such level is exact in a double).
// User k (from 0) therefore uses draws k*n .. k*n+n-1 for n parameters, and
// skipTo(k) reaches it without drawing the users before.
//
// With a correlation factor F (F F^T = R, see CorrelationMatrix) the levels
// are joined by a Gaussian copula: z = Phi^-1(u) per parameter, y = F z,
// level = Phi(y). Without one the levels are independent.
class USERMODELKIT_EXPORT PopulationSampler {
public:
    PopulationSampler(std::uint64_t seed, int parameterCount);

    // Row-major n x n factor; an empty vector means independent levels.
    // False (and nothing changed) for a factor of the wrong size.
    bool setFactor(const std::vector<double>& factor);
    int parameterCount() const { return n_; }
    // The levels of the next user.
    std::vector<double> next();
    // The next call of next() gives user k (from 0) of the seed's population.
    void skipTo(std::uint64_t user);

    // One 64-bit draw to a level in (0, 1).
    static double toLevel(std::uint64_t draw);

private:
    std::uint64_t seed_;
    int n_;
    std::mt19937_64 engine_;
    std::vector<double> factor_;
};
