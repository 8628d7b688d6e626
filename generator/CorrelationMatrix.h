#pragma once

#include <string>
#include <vector>

#include "CorrelationFile.h"
#include "usermodelkit_global.h"

// The correlation matrix of a population's normal scores, one row per
// sampled parameter in a fixed order: ones on the diagonal, the pairs of a
// correlation file off it, zero elsewhere. A matrix that is not positive
// semi-definite describes no population; it is refused with the pair that
// contributes most to the negative direction named, or, when the user asks,
// repaired to the nearest correlation matrix (Higham 2002: alternating
// projections onto the positive semi-definite matrices and the unit
// diagonal, with Dykstra's correction).
class USERMODELKIT_EXPORT CorrelationMatrix {
public:
    // A change the repair made to one pair.
    struct Change {
        std::string first;
        std::string second;
        double before = 0.0;
        double after = 0.0;
    };

    // Identity over names; then the pairs of entries (unknown names are
    // ignored: the file reader has already refused them).
    CorrelationMatrix(const std::vector<std::string>& names, const std::vector<CorrelationFile::Entry>& entries);
    CorrelationMatrix(const std::vector<std::string>& names, const std::vector<double>& values);

    int size() const { return n_; }
    double at(int i, int j) const { return m_[static_cast<size_t>(i * n_ + j)]; }
    const std::vector<std::string>& names() const { return names_; }

    // The smallest eigenvalue.
    double smallestEigenvalue() const;
    // True when no eigenvalue is below -tolerance. Otherwise message names
    // the offending pair and the line it came from.
    bool isPositiveSemiDefinite(std::string& message, double tolerance = 1e-10) const;
    // Replaces the matrix by the nearest correlation matrix and lists every
    // pair that moved by more than 1e-6. False when the iteration did not
    // settle (it always has in practice).
    bool repair(std::vector<Change>& changes);
    // A factor F with F F^T equal to the matrix (row-major, n x n): the
    // Cholesky factor when the matrix is positive definite, V sqrt(L) from
    // its eigen decomposition when it is only semi-definite. False for a
    // matrix that is not positive semi-definite.
    bool factor(std::vector<double>& f) const;
    // True when no entry differs from the identity.
    bool isIdentity() const;

private:
    int n_;
    std::vector<std::string> names_;
    std::vector<double> m_;
    std::vector<int> lines_;  // source line of each off-diagonal entry, 0 when none
};
