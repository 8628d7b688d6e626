#pragma once

// Labels the whole numbers of an axis with user names (0 is the first user);
// other values get no label.
#include <QStringList>

#include <qwt_scale_draw.h>

class UserScaleDraw : public QwtScaleDraw {
public:
    explicit UserScaleDraw(const QStringList& users);
    QwtText label(double value) const override;

private:
    QStringList m_users;
};
