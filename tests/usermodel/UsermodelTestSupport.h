#pragma once

// Helpers of the user-model document tests: access to the exporter's private
// routines and state, a working-directory guard (the exporter reads
// "./Config/..." relative to it), files in temporary folders and schema
// validation of exported documents.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

#include "TestSupport.h"
#include "usiXMLExporter.h"

class usiXMLExporterTestAccess {
public:
    static void setParameterValue(usiXMLExporter& e, const std::string& name, double v,
                                  double v2 = -1.0)
    {
        e.setParameterValue(name, v, v2);
    }
    static void setFingerValue(usiXMLExporter& e, int motion, int side, int finger, int phalanx,
                               XML_PARAMETER p)
    {
        e.setFingerValue(motion, side, finger, phalanx, p);
    }
    static int getFingerID(usiXMLExporter& e, const std::string& name)
    {
        return e.getFingerID(name);
    }
    static UserModel& exportModel(usiXMLExporter& e) { return e.exportModel; }
    static UserModel& workingModel(usiXMLExporter& e) { return e.workingModel; }
    static AnthropometricModel& anthropometric(usiXMLExporter& e) { return e.anthropometricModel; }
    static DisabilityInfo& currentDisability(usiXMLExporter& e) { return e.currentDisability; }
    static std::vector<DisabilityInfo>& extraDisabilities(usiXMLExporter& e)
    {
        return e.extraDisabilities;
    }
};

namespace umtest {

using Access = usiXMLExporterTestAccess;

// Changes into a folder for one scope and back again, whatever happens.
class WorkingDir {
public:
    explicit WorkingDir(const QString& dir) : saved_(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(dir));
    }
    ~WorkingDir() { QDir::setCurrent(saved_); }
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

private:
    QString saved_;
};

// A temporary folder that is also the working directory, with a Config/
// subfolder for the exporter's ini files.
class Sandbox {
public:
    Sandbox() : guard_(dir_.path()) { QDir(dir_.path()).mkpath("Config"); }
    QString path(const QString& name) const { return dir_.path() + "/" + name; }
    std::string file(const std::string& name, const std::string& text) const
    {
        const std::string p = path(QString::fromStdString(name)).toStdString();
        testsupport::writeFile(p, text);
        return p;
    }

private:
    QTemporaryDir dir_;
    WorkingDir guard_;
};

inline QString schemaPath() { return QStringLiteral(SUITE_SOURCE_DIR "/usermodel/schema/ui_model.xsd"); }

// Validates a document against the shipped schema with xmllint; the
// message holds xmllint's report when it fails.
inline ::testing::AssertionResult validatesAgainstSchema(const QString& document)
{
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start("xmllint", {"--noout", "--schema", schemaPath(), document});
    if (!lint.waitForFinished(60000)) return ::testing::AssertionFailure() << "xmllint did not run";
    if (lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << lint.readAll().toStdString();
}

inline QString readText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// Exports and checks the document against the schema in one step.
inline ::testing::AssertionResult exportValid(usiXMLExporter& e, const QString& path)
{
    if (e.exportData(path) != 1) return ::testing::AssertionFailure() << "exportData returned 0";
    return validatesAgainstSchema(path);
}

}  // namespace umtest
