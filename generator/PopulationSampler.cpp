/*
 * Turns one seeded std::mt19937_64 stream into per-user level vectors, one draw per parameter.
 * When a factor is set, the levels are joined through a Gaussian copula. skipTo reseeds and
 * discards draws, so any user can be reached directly.
 */
#include "PopulationSampler.h"

#include <gsl/gsl_cdf.h>

#include <algorithm>

PopulationSampler::PopulationSampler(std::uint64_t seed, int parameterCount)
    : seed_(seed), n_(std::max(0, parameterCount)), engine_(seed)
{
}

bool PopulationSampler::setFactor(const std::vector<double>& factor)
{
    // An empty factor is accepted and switches the copula off. For example, with 3 parameters only
    // a 9-entry factor is taken.
    if (!factor.empty() && factor.size() != static_cast<size_t>(n_) * static_cast<size_t>(n_)) return false;
    factor_ = factor;
    return true;
}

double PopulationSampler::toLevel(std::uint64_t draw)
{
    // The shift keeps the top 52 bits, and the half step centres the level in its cell: draw 0
    // gives 0.5 / 2^52, and the largest draw gives 1 - 0.5 / 2^52.
    return (static_cast<double>(draw >> 12) + 0.5) * (1.0 / 4503599627370496.0);
}

void PopulationSampler::skipTo(std::uint64_t user)
{
    engine_.seed(seed_);
    // For example, user 3 with 5 parameters discards 15 draws, so the next call of next() reads
    // draws 15 to 19.
    engine_.discard(user * static_cast<std::uint64_t>(n_));
}

std::vector<double> PopulationSampler::next()
{
    std::vector<double> u(static_cast<size_t>(n_));
    for (double& v : u) v = toLevel(engine_());
    if (factor_.empty()) return u;
    std::vector<double> z(u.size());
    for (size_t k = 0; k < u.size(); ++k) z[k] = gsl_cdf_ugaussian_Pinv(u[k]);
    for (int i = 0; i < n_; ++i) {
        double y = 0.0;
        // Row i of the factor times the normal scores gives y[i]. A lower-triangular factor mixes
        // only the first i + 1 scores.
        for (int k = 0; k < n_; ++k) y += factor_[static_cast<size_t>(i * n_ + k)] * z[static_cast<size_t>(k)];
        // Phi of a finite y can round to 0 or 1 far out in the tails; the
        // curve lookup takes both, but keep the levels strictly inside.
        const double level = gsl_cdf_ugaussian_P(y);
        u[static_cast<size_t>(i)] = std::min(1.0 - 1e-16, std::max(1e-300, level));
    }
    return u;
}
