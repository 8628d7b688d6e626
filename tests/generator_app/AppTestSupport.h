#pragma once

// Helpers of the generator program's tests: a scratch working folder with
// the program's layout, and the schema check of a written document.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <string>

#include "TestSupport.h"

namespace apptest {

// Switches the working folder to a fresh temporary one for one scope.
class ScratchFolder {
public:
    ScratchFolder() : saved_(QDir::currentPath()) { QDir::setCurrent(dir_.path()); }
    ~ScratchFolder() { QDir::setCurrent(saved_); }
    QString path() const { return dir_.path(); }
    std::string file(const std::string& relative) const { return dir_.path().toStdString() + "/" + relative; }
    void mkdir(const QString& relative) const { QDir(dir_.path()).mkpath(relative); }
    void write(const std::string& relative, const std::string& text) const
    {
        const QString full = QString::fromStdString(file(relative));
        QDir().mkpath(full.left(full.lastIndexOf('/')));
        testsupport::writeFile(full.toStdString(), text);
    }

private:
    QTemporaryDir dir_;
    QString saved_;
};

// Empty string when the document validates against the user-model schema.
inline std::string schemaErrors(const QString& document)
{
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    const QString schema = QStringLiteral(SUITE_SOURCE_DIR "/usermodel/schema/ui_model.xsd");
    if (xmllint.isEmpty() || !QFile::exists(schema)) return "xmllint or the schema is missing";
    QProcess lint;
    lint.start(xmllint, {QStringLiteral("--noout"), QStringLiteral("--schema"), schema, document});
    if (!lint.waitForFinished(60000)) return "xmllint did not finish";
    if (lint.exitCode() == 0) return std::string();
    return lint.readAllStandardError().toStdString();
}

}  // namespace apptest
