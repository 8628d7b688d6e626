// Non-parametric regression: kernel (Nadaraya-Watson) smoothing of the sample
// histogram and the least-squares polynomial through its resampling.
#include <cmath>

#include "ParameterRegression.h"
#include "StatisticalPrimitives.h"

namespace {

// x^j by repeated squaring, as the design matrix and the evaluation both
// use it (the same rounding in both places).
double integerPower(double x, int j)
{
    double result = 1.0;
    double base = x;
    unsigned e = static_cast<unsigned>(j);
    while (e) {
        if (e & 1u) result *= base;
        e >>= 1u;
        if (e) base *= base;
    }
    return result;
}

}  // namespace

int ParameterRegression::processNonParametric()
{
    regressNonParametric();
    calculateTheoreticalPDFs();
    return 1;
}

int ParameterRegression::regressNonParametric()
{
    regressionPDF.clear();
    if (settings.nonParametricMethod == 0) {
        // The bandwidth is derived afresh from the setting on every run
        // (nadarayaWatsonValue), so a second run gives the same curve.
        regressionPDF.reserve(samplesPDF.size());
        for (size_t a = 0; a < samplesPDF.size(); ++a)
            regressionPDF.push_back(nadarayaWatsonValue(static_cast<int>(a)));
    } else if (settings.nonParametricMethod == 1) {
        createPolynomialCoefficients();
        if (!polynomialCoefficients.mat.empty()) {
            regressionPDF.reserve(resampledPDF.size());
            for (size_t i = 0; i < resampledPDF.size(); ++i)
                regressionPDF.push_back(polynomialRegressionValue_Coeffs(static_cast<int>(i)));
        }
    } else {
        return 0;
    }
    const double area = normalizePDF();
    // A zero bandwidth, a singular normal matrix or a curve that is zero
    // everywhere give no density: callers get no curve rather than NaN.
    if (!(area > 0.0) || !std::isfinite(area) || !statfit::curveIsFinite(regressionPDF)) {
        regressionPDF.clear();
        return 1;
    }
    resizeExtractedPDF();
    return 1;
}

PointD ParameterRegression::nadarayaWatsonValue(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= samplesPDF.size()) return PointD();
    const double width = samplesPDF.size() >= 2 ? samplesPDF[1].x - samplesPDF[0].x : 0.0;
    const double h = settings.bandwidthFactor * width;
    const double xa = samplesPDF[static_cast<size_t>(index)].x;
    double weighted = 0.0;
    double weights = 0.0;
    // The histogram points lie on an even grid, so the distance of point i
    // is (index - i) bin widths: taken that way, a neighbour one bandwidth
    // away is exactly at |u| = 1 instead of a rounding error inside it.
    for (size_t i = 0; i < samplesPDF.size(); ++i) {
        const double distance = static_cast<double>(index - static_cast<long long>(i)) * width;
        const double w = statfit::kernelValue(settings.kernelType, distance / h);
        weighted += w * samplesPDF[i].y;
        weights += w;
    }
    return PointD(xa, weighted / weights);
}

void ParameterRegression::createPolynomialCoefficients()
{
    polynomialCoefficients.mat.release();
    const int p = settings.polynomialDegree;
    const int rows = static_cast<int>(resampledPDF.size());
    // With more coefficients than points the normal matrix is singular; a
    // negative degree has no polynomial. Neither is worth a matrix.
    if (p < 0 || rows == 0 || p >= rows) return;
    const int cols = p + 1;

    cv::Mat X(rows, cols, CV_64F);
    cv::Mat Y(rows, 1, CV_64F);
    for (int i = 0; i < rows; ++i) {
        const double x = resampledPDF[static_cast<size_t>(i)].x;
        double* row = X.ptr<double>(i);
        for (int j = 0; j < cols; ++j) row[j] = integerPower(x, j);
        Y.at<double>(i, 0) = resampledPDF[static_cast<size_t>(i)].y;
    }
    cv::Mat Xt;
    cv::transpose(X, Xt);
    cv::Mat XtX;
    cv::gemm(Xt, X, 1.0, cv::noArray(), 0.0, XtX);
    cv::Mat inverse;
    if (cv::invert(XtX, inverse, cv::DECOMP_LU) == 0.0) return;  // singular: no fit
    cv::Mat A;
    cv::gemm(inverse, Xt, 1.0, cv::noArray(), 0.0, A);
    cv::Mat coefficients;
    cv::gemm(A, Y, 1.0, cv::noArray(), 0.0, coefficients);
    if (!cv::checkRange(coefficients)) return;  // numerically singular
    polynomialCoefficients.mat = coefficients;
}

PointD ParameterRegression::polynomialRegressionValue_Coeffs(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= resampledPDF.size()) return PointD();
    const double x = resampledPDF[static_cast<size_t>(index)].x;
    const cv::Mat& c = polynomialCoefficients.mat;
    double v = 0.0;
    for (int j = 0; j < c.rows; ++j) v += c.at<double>(j, 0) * integerPower(x, j);
    if (v < 0.0) v = 0.0;
    return PointD(x, v);
}
