/*
 * Maps an axis value to the label of the user at that index, shortened through ShortLabel.
 */
#include "UserScaleDraw.h"

#include <qwt_text.h>

#include <algorithm>
#include <cmath>

UserScaleDraw::UserScaleDraw(const QStringList& users) : m_users(users) {}

QwtText UserScaleDraw::label(double value) const
{
    const double r = std::round(value);
    // Values more than 1e-6 from a whole number, or outside 0 to size minus 1, get an empty label;
    // 2.0000001 gives user 2, while 2.4 gives nothing.
    if (std::fabs(value - r) > 1e-6 || r < 0 || r >= m_users.size()) return QwtText();
    return QwtText(ShortLabel(m_users[static_cast<int>(r)]));
}

QString UserScaleDraw::ShortLabel(const QString& userName)
{
    const int plus = userName.indexOf(" + ");
    if (plus < 0) return userName;
    QString scene = userName.left(plus);
    const int slash = std::max(scene.lastIndexOf('/'), scene.lastIndexOf('\\'));
    // For "scenes/kitchen.xml + old.xml" this gives "kitchen.xml", a newline, then "+ old.xml",
    // because mid starts at the plus. A trailing slash keeps the scene text whole.
    if (slash >= 0 && slash + 1 < scene.size()) scene = scene.mid(slash + 1);
    return scene + "\n" + userName.mid(plus + 1);
}
