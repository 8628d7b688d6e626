/*
 * Passes the walk's pauses and boxes to the viewer: a pause blocks the calling thread only when
 * pausing is on, and boxes go to the given dialogs, or to the base host's own handling when none
 * are set.
 */
#include "QtModalityWalkHost.h"

#include "ViewerDialogs.h"

#include <QString>
#include <QThread>

QtModalityWalkHost::QtModalityWalkHost(ViewerDialogs* dialogs, QWidget* parent, bool pauses)
    : m_dialogs(dialogs), m_parent(parent), m_pauses(pauses)
{
}

void QtModalityWalkHost::Wait(int milliseconds)
{
    // A zero or negative wait, or pausing switched off, returns at once.
    if (m_pauses && milliseconds > 0) QThread::msleep(static_cast<unsigned long>(milliseconds));
}

void QtModalityWalkHost::Warning(const std::string& title, const std::string& text)
{
    if (m_dialogs) m_dialogs->warning(m_parent, QString::fromStdString(title), QString::fromStdString(text));
    else ModalityWalkHost::Warning(title, text);
}

void QtModalityWalkHost::Information(const std::string& title, const std::string& text)
{
    if (m_dialogs) m_dialogs->information(m_parent, QString::fromStdString(title), QString::fromStdString(text));
    else ModalityWalkHost::Information(title, text);
}
