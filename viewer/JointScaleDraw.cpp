/*
 * Maps axis values to short joint names built once from the joint list.
 */
#include "JointScaleDraw.h"

#include "SimulationReportCurves.h"

#include <qwt_text.h>

#include <cmath>

JointScaleDraw::JointScaleDraw(const std::vector<std::string>& joints)
{
    for (const std::string& j : joints) m_names << QString::fromStdString(SimulationReportCurves::ShortJointName(j));
}

QwtText JointScaleDraw::label(double value) const
{
    const double r = std::round(value);
    // Only values within 1e-6 of an index in range get a label: 2.0000001 labels joint 2, while
    // 2.5 or -1 get an empty text.
    if (std::fabs(value - r) > 1e-6 || r < 0 || r >= m_names.size()) return QwtText();
    return QwtText(m_names[static_cast<int>(r)]);
}
