#include "CorrelationMatrix.h"

#include <gsl/gsl_eigen.h>
#include <gsl/gsl_errno.h>
#include <gsl/gsl_linalg.h>
#include <gsl/gsl_matrix.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace {

struct MatrixFree {
    void operator()(gsl_matrix* m) const { gsl_matrix_free(m); }
};
struct VectorFree {
    void operator()(gsl_vector* v) const { gsl_vector_free(v); }
};
typedef std::unique_ptr<gsl_matrix, MatrixFree> Matrix;
typedef std::unique_ptr<gsl_vector, VectorFree> Vector;

Matrix toGsl(const std::vector<double>& m, int n)
{
    Matrix g(gsl_matrix_alloc(static_cast<size_t>(n), static_cast<size_t>(n)));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) gsl_matrix_set(g.get(), i, j, m[static_cast<size_t>(i * n + j)]);
    return g;
}

// Eigenvalues and eigenvectors (columns of vectors) of a symmetric matrix.
void eigen(const std::vector<double>& m, int n, std::vector<double>& values, std::vector<double>& vectors)
{
    Matrix a = toGsl(m, n);
    Vector eval(gsl_vector_alloc(static_cast<size_t>(n)));
    Matrix evec(gsl_matrix_alloc(static_cast<size_t>(n), static_cast<size_t>(n)));
    gsl_eigen_symmv_workspace* w = gsl_eigen_symmv_alloc(static_cast<size_t>(n));
    gsl_eigen_symmv(a.get(), eval.get(), evec.get(), w);
    gsl_eigen_symmv_free(w);
    gsl_eigen_symmv_sort(eval.get(), evec.get(), GSL_EIGEN_SORT_VAL_ASC);
    values.assign(static_cast<size_t>(n), 0.0);
    vectors.assign(static_cast<size_t>(n * n), 0.0);
    for (int i = 0; i < n; ++i) {
        values[static_cast<size_t>(i)] = gsl_vector_get(eval.get(), i);
        for (int j = 0; j < n; ++j) vectors[static_cast<size_t>(i * n + j)] = gsl_matrix_get(evec.get(), i, j);
    }
}

// The projection onto the positive semi-definite matrices: negative
// eigenvalues set to zero.
std::vector<double> clipNegative(const std::vector<double>& m, int n)
{
    std::vector<double> values, vectors;
    eigen(m, n, values, vectors);
    std::vector<double> out(static_cast<size_t>(n * n), 0.0);
    for (int k = 0; k < n; ++k) {
        const double l = std::max(0.0, values[static_cast<size_t>(k)]);
        if (l == 0.0) continue;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                out[static_cast<size_t>(i * n + j)] +=
                    l * vectors[static_cast<size_t>(i * n + k)] * vectors[static_cast<size_t>(j * n + k)];
    }
    return out;
}

std::string number(double v)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", v);
    return text;
}

}  // namespace

CorrelationMatrix::CorrelationMatrix(const std::vector<std::string>& names,
                                     const std::vector<CorrelationFile::Entry>& entries)
    : n_(static_cast<int>(names.size())),
      names_(names),
      m_(static_cast<size_t>(n_ * n_), 0.0),
      lines_(static_cast<size_t>(n_ * n_), 0)
{
    for (int i = 0; i < n_; ++i) m_[static_cast<size_t>(i * n_ + i)] = 1.0;
    for (const CorrelationFile::Entry& e : entries) {
        const auto a = std::find(names.begin(), names.end(), e.first);
        const auto b = std::find(names.begin(), names.end(), e.second);
        if (a == names.end() || b == names.end() || a == b) continue;
        const int i = static_cast<int>(a - names.begin());
        const int j = static_cast<int>(b - names.begin());
        m_[static_cast<size_t>(i * n_ + j)] = m_[static_cast<size_t>(j * n_ + i)] = e.normal;
        lines_[static_cast<size_t>(i * n_ + j)] = lines_[static_cast<size_t>(j * n_ + i)] = e.line;
    }
}

CorrelationMatrix::CorrelationMatrix(const std::vector<std::string>& names, const std::vector<double>& values)
    : n_(static_cast<int>(names.size())), names_(names), m_(values), lines_(static_cast<size_t>(n_ * n_), 0)
{
    m_.resize(static_cast<size_t>(n_ * n_), 0.0);
}

double CorrelationMatrix::smallestEigenvalue() const
{
    if (n_ == 0) return 1.0;
    std::vector<double> values, vectors;
    eigen(m_, n_, values, vectors);
    return values.front();
}

bool CorrelationMatrix::isIdentity() const
{
    for (int i = 0; i < n_; ++i)
        for (int j = 0; j < n_; ++j)
            if (at(i, j) != (i == j ? 1.0 : 0.0)) return false;
    return true;
}

bool CorrelationMatrix::isPositiveSemiDefinite(std::string& message, double tolerance) const
{
    message.clear();
    if (n_ == 0) return true;
    std::vector<double> values, vectors;
    eigen(m_, n_, values, vectors);
    if (values.front() >= -tolerance) return true;
    message = "the correlations are not positive semi-definite (smallest eigenvalue " + number(values.front()) + ")";
    auto pairText = [&](int i, int j) {
        std::string t = "\"" + names_[static_cast<size_t>(i)] + "\" / \"" + names_[static_cast<size_t>(j)] + "\" (" +
                        number(at(i, j));
        const int line = lines_[static_cast<size_t>(i * n_ + j)];
        if (line > 0) t += ", line " + std::to_string(line);
        return t + ")";
    };
    // Most contradictions show in three parameters: given r_ik and r_jk, a
    // positive semi-definite matrix needs r_ij within
    // r_ik r_jk +- sqrt((1 - r_ik^2)(1 - r_jk^2)). Of every triple that is
    // not, name the pair furthest outside the interval the other two allow.
    int bi = -1, bj = -1, bk = -1;
    double worst = 0.0, low = 0.0, high = 0.0;
    for (int i = 0; i < n_; ++i)
        for (int j = i + 1; j < n_; ++j)
            for (int k = j + 1; k < n_; ++k) {
                const int pair[3][3] = {{i, j, k}, {i, k, j}, {j, k, i}};
                for (const auto& p : pair) {
                    const double a = at(p[0], p[2]), b = at(p[1], p[2]);
                    const double half = std::sqrt(std::max(0.0, (1.0 - a * a) * (1.0 - b * b)));
                    const double lo = a * b - half, hi = a * b + half, r = at(p[0], p[1]);
                    const double outside = r < lo ? lo - r : (r > hi ? r - hi : 0.0);
                    if (outside > worst + 1e-12) {
                        worst = outside;
                        bi = p[0];
                        bj = p[1];
                        bk = p[2];
                        low = lo;
                        high = hi;
                    }
                }
            }
    if (bi >= 0) {
        message += "; the pair " + pairText(bi, bj) + " contradicts " + pairText(std::min(bi, bk), std::max(bi, bk)) +
                   " and " + pairText(std::min(bj, bk), std::max(bj, bk)) + ", which allow " + number(low) + " to " +
                   number(high);
        return false;
    }
    // No three parameters disagree: the pair with the most negative term
    // v_i v_j r_ij of v^T R v, v the eigenvector of the smallest eigenvalue.
    for (int i = 0; i < n_; ++i)
        for (int j = i + 1; j < n_; ++j) {
            const double term = vectors[static_cast<size_t>(i * n_)] * vectors[static_cast<size_t>(j * n_)] * at(i, j);
            if (term < worst) {
                worst = term;
                bi = i;
                bj = j;
            }
        }
    if (bi >= 0) message += "; the pair " + pairText(bi, bj) + " pulls hardest against the others";
    return false;
}

bool CorrelationMatrix::repair(std::vector<Change>& changes)
{
    changes.clear();
    if (n_ == 0) return true;
    const std::vector<double> original = m_;
    std::vector<double> y = m_;
    std::vector<double> correction(m_.size(), 0.0);
    bool settled = false;
    for (int iteration = 0; iteration < 2000 && !settled; ++iteration) {
        std::vector<double> r(y.size());
        for (size_t k = 0; k < y.size(); ++k) r[k] = y[k] - correction[k];
        const std::vector<double> x = clipNegative(r, n_);
        for (size_t k = 0; k < y.size(); ++k) correction[k] = x[k] - r[k];
        std::vector<double> next = x;
        for (int i = 0; i < n_; ++i) next[static_cast<size_t>(i * n_ + i)] = 1.0;
        double moved = 0.0, scale = 0.0;
        for (size_t k = 0; k < y.size(); ++k) {
            moved = std::max(moved, std::fabs(next[k] - y[k]));
            scale = std::max(scale, std::fabs(next[k]));
        }
        y.swap(next);
        settled = moved <= 1e-12 * std::max(1.0, scale);
    }
    // The unit-diagonal projection can leave eigenvalues a rounding error
    // below zero; shrink towards the identity just enough to remove them.
    CorrelationMatrix result(names_, y);
    const double low = result.smallestEigenvalue();
    if (low < 0.0) {
        const double t = -low / (1.0 - low) + 1e-15;
        for (int i = 0; i < n_; ++i)
            for (int j = 0; j < n_; ++j)
                if (i != j) y[static_cast<size_t>(i * n_ + j)] *= 1.0 - t;
    }
    // Keep it exactly symmetric.
    for (int i = 0; i < n_; ++i)
        for (int j = i + 1; j < n_; ++j)
            y[static_cast<size_t>(j * n_ + i)] = y[static_cast<size_t>(i * n_ + j)];
    m_ = y;
    for (int i = 0; i < n_; ++i)
        for (int j = i + 1; j < n_; ++j) {
            const size_t k = static_cast<size_t>(i * n_ + j);
            if (std::fabs(m_[k] - original[k]) > 1e-6)
                changes.push_back({names_[static_cast<size_t>(i)], names_[static_cast<size_t>(j)], original[k], m_[k]});
        }
    return settled;
}

bool CorrelationMatrix::factor(std::vector<double>& f) const
{
    f.assign(static_cast<size_t>(n_ * n_), 0.0);
    if (n_ == 0) return true;
    Matrix a = toGsl(m_, n_);
    gsl_error_handler_t* old = gsl_set_error_handler_off();
    const int status = gsl_linalg_cholesky_decomp1(a.get());
    gsl_set_error_handler(old);
    if (status == GSL_SUCCESS) {
        for (int i = 0; i < n_; ++i)
            for (int j = 0; j <= i; ++j) f[static_cast<size_t>(i * n_ + j)] = gsl_matrix_get(a.get(), i, j);
        return true;
    }
    std::vector<double> values, vectors;
    eigen(m_, n_, values, vectors);
    if (values.front() < -1e-10) return false;
    for (int i = 0; i < n_; ++i)
        for (int k = 0; k < n_; ++k)
            f[static_cast<size_t>(i * n_ + k)] =
                vectors[static_cast<size_t>(i * n_ + k)] * std::sqrt(std::max(0.0, values[static_cast<size_t>(k)]));
    return true;
}
