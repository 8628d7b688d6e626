#pragma once

// What the measured-data folder offers: one subfolder per disability, one
// "<parameter>_msp.data" file per parameter with measured samples.
#include <QString>
#include <QStringList>

#include "fitworkbench_global.h"

class FITWORKBENCH_EXPORT MspDataCatalog {
public:
    explicit MspDataCatalog(const QString& root = QStringLiteral("./Data/MSP Data"));

    const QString& root() const { return root_; }
    bool exists() const;
    // Disability folders, sorted without regard to case.
    QStringList disabilities() const;
    // Parameters of one disability that have a measured-sample file, sorted
    // without regard to case; empty for an unknown disability.
    QStringList parameters(const QString& disability) const;

private:
    QString root_;
};
