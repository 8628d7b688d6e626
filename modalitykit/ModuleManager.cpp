#include "ModuleManager.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace ModalityKitNS {

ModuleManager::ModuleManager(const std::string& modulesFile, const std::string& logFile)
{
    m_loaded = m_configuration.ParseXmlFile(modulesFile) == 1;
    m_speech.reset(new SpeechSynthesisModule(m_configuration.GetSpeechSettings()));
    if (logFile.empty()) return;
    QFile log(QString::fromStdString(logFile));
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&log);
    out << QDateTime::currentDateTime().toString(Qt::ISODate) << " ";
    if (m_loaded)
        out << "modules file \"" << QString::fromStdString(modulesFile) << "\": "
            << m_configuration.GetModuleNames().size() << " module(s); speech "
            << QString::fromStdString(m_speech->DescribeOutput()) << "\n";
    else
        out << QString::fromStdString(m_configuration.GetLastError()) << "; speech "
            << QString::fromStdString(m_speech->DescribeOutput()) << "\n";
}

ModuleManager::~ModuleManager() = default;

}  // namespace ModalityKitNS
