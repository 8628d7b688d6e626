#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

#include "usermodelkit_global.h"

// A correlation file: which pairs of parameters of a population move
// together, and how strongly. Plain text, one pair a line:
//
//   # comment
//   spearman  Shoulder Flexion ; Shoulder Abduction ; 0.6
//   pearson   Wrist Flexion Left ; Wrist Flexion Right ; 0.5
//
// The first word is the kind of coefficient, then the two parameter names
// and the coefficient, separated by ';'. Blank lines and lines starting
// with '#' are skipped. Pairs not listed are uncorrelated.
//
// Population sampling joins the parameters through a Gaussian copula, so
// every coefficient becomes a correlation of the copula's normal scores:
// a Pearson r is taken as it stands (exact for Gaussian parameters), a
// Spearman rho becomes r = 2 sin(pi rho / 6), the normal-score correlation
// whose rank correlation is rho.
class USERMODELKIT_EXPORT CorrelationFile {
public:
    struct Entry {
        std::string first;
        std::string second;
        double given = 0.0;     // the coefficient as written
        bool spearman = false;  // kind of the given coefficient
        double normal = 0.0;    // the copula's correlation for the pair
        int line = 0;           // line of the file, from 1
    };

    // Larger files are refused rather than read.
    static constexpr int kMaxBytes = 1 << 20;

    // Reads the file's bytes; known lists the parameter names a pair may
    // use. On failure error names the line and what is wrong, and entries
    // are left empty.
    bool read(const QByteArray& bytes, const std::vector<std::string>& known);
    // Reads the file at path and calls the byte version; error names the
    // file when it cannot be read.
    bool readFile(const QString& path, const std::vector<std::string>& known);

    const std::vector<Entry>& entries() const { return entries_; }
    const std::string& error() const { return error_; }

    // Spearman rho to the normal-score correlation 2 sin(pi rho / 6).
    static double spearmanToNormal(double rho);

private:
    std::vector<Entry> entries_;
    std::string error_;
};
