#include "ModuleManager.h"

#include "ModalityXml.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace ModalityKitNS {

ModuleManager::ModuleManager(const std::string& modulesFile, const std::string& logFile)
    : m_logFile(logFile), m_speech(new SpeechSynthesisModule)
{
    std::string data;
    int modules = 0;
    m_loaded = ModalityXml::ReadFile(modulesFile, data) &&
               ModalityXml::Read(data, "Modules", [&modules](int depth, const std::string& name, const ModalityXml::Attributes&) {
                   if (depth == 2 && name == "Module") ++modules;
                   return true;
               });
    if (m_logFile.empty()) return;
    QFile log(QString::fromStdString(m_logFile));
    if (log.open(QIODevice::Append | QIODevice::Text)) {
        QTextStream out(&log);
        out << QDateTime::currentDateTime().toString(Qt::ISODate) << " modules file \""
            << QString::fromStdString(modulesFile) << "\": "
            << (m_loaded ? QString("%1 module(s)").arg(modules) : QString("not readable, speech goes to the console"))
            << "\n";
    }
}

ModuleManager::~ModuleManager() = default;

}  // namespace ModalityKitNS
