#pragma once

// Labels the whole numbers of an axis with user names (0 is the first user);
// other values get no label. Session users are named "<scene file> + <user
// model>"; the label leaves out the scene's folders and puts the user model on
// a second line, so the names do not crowd the plot out of its cell.
#include <QStringList>

#include <qwt_scale_draw.h>

class UserScaleDraw : public QwtScaleDraw {
public:
    explicit UserScaleDraw(const QStringList& users);
    QwtText label(double value) const override;
    static QString ShortLabel(const QString& userName);

private:
    QStringList m_users;
};
