#pragma once

// Labels the whole numbers of an axis with joint names without their "_joint"
// ending (0 is the first chosen joint); other values get no label.
#include <QStringList>

#include <qwt_scale_draw.h>

#include <string>
#include <vector>

class JointScaleDraw : public QwtScaleDraw {
public:
    explicit JointScaleDraw(const std::vector<std::string>& joints);
    QwtText label(double value) const override;

private:
    QStringList m_names;
};
