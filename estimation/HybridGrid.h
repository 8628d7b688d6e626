#pragma once

// The candidate grid of the hybrid regression: 499 x 500 pairs (u, F) of a
// distribution's two main parameters, each scored by the mean distance of
// its normalised density to the pool's histogram, and the search for the
// best one (smallest error, the earliest evaluated on ties: smallest u
// index, then smallest F index).
//
// The Gaussian case is scored in two passes. A screening pass evaluates
// every candidate across the F axis with a polynomial exponential and keeps
// a bound of its error; only the candidates whose bound reaches the best
// bound are then scored exactly, with the library's exponential and the
// operations of the one-candidate formula in their order. The winner, its
// error and the sorted list are therefore exactly those of scoring every
// candidate exactly. The full list, sorted by error, is only built when
// someone asks for it.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "StatisticalTypes.h"

namespace statfit {

class HybridGrid {
public:
    // u, F, third and fourth pool parameter, error, weight (1.0), 0.
    typedef std::array<double, 7> Candidate;

    static constexpr int kRows = 499;  // u index 1..499
    static constexpr int kCols = 500;  // F index 0..499
    // The error of a rejected or undefined (NaN) candidate.
    static constexpr double kRejectedError = 999999.0;

    void clear();
    bool empty() const { return keys_.empty(); }
    size_t size() const { return keys_.size(); }

    // u_i = u0 + i * stepU (i = 1..499), F_j = F0 + j * stepF (j = 0..499);
    // an F of exactly 0 stands for zeroF in the records and the densities.
    void setAxes(double u0, double stepU, double F0, double stepF, double zeroF, double third, double fourth);

    // Gaussian candidates against a histogram density of at least two
    // points; a mean below four deviations (u < 4 F) is rejected.
    void searchGaussian(const PDF& density);
    // Any distribution: error(u, F) for every candidate in evaluation order.
    void searchWith(const std::function<double(double u, double F)>& error);

    // Position in evaluation order (row-major) of the best candidate; -1
    // when the grid is empty.
    long bestIndex() const { return best_; }
    // One candidate with its exact error.
    Candidate candidate(size_t index);
    // Every candidate with its exact error, by ascending error; equal errors
    // keep the evaluation order.
    std::vector<Candidate> sortedCandidates();

private:
    double u(size_t row) const { return u0_ + static_cast<double>(static_cast<int>(row) + 1) * stepU_; }
    double rawF(size_t col) const { return F0_ + static_cast<double>(static_cast<int>(col)) * stepF_; }
    double exactGaussianKey(size_t index);
    void scoreAllExactly();

    double u0_ = 0.0, stepU_ = 0.0, F0_ = 0.0, stepF_ = 0.0, third_ = 0.0, fourth_ = 0.0;
    std::vector<double> Fs_;  // F with 0 replaced

    // Per candidate: the exact error, or (when exact_ is 0) a lower bound.
    std::vector<double> keys_;
    std::vector<uint8_t> exact_;
    long best_ = -1;

    // The Gaussian scoring data.
    bool gaussian_ = false;
    std::vector<double> xs_, ds_, gaps_, twoVar_, norm_;
    long long nonZero_ = 0;
    std::vector<double> y_, terms_;  // scratch of the exact scoring
};

}  // namespace statfit
