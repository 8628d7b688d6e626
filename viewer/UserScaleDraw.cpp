#include "UserScaleDraw.h"

#include <qwt_text.h>

#include <cmath>

UserScaleDraw::UserScaleDraw(const QStringList& users) : m_users(users) {}

QwtText UserScaleDraw::label(double value) const
{
    const double r = std::round(value);
    if (std::fabs(value - r) > 1e-6 || r < 0 || r >= m_users.size()) return QwtText();
    return QwtText(m_users[static_cast<int>(r)]);
}
