/*
 * Test helper that moves the process into a fresh temporary folder and moves it back afterwards.
 * The constructor creates the temporary folder with "Data/MSP Data" inside and makes it the
 * working folder, and the destructor restores the old one. write, copyDemo and makeFolder add
 * disability folders under "Data/MSP Data". copyDemo reads from the folder that was current at
 * construction, so the object must be built while the repository root is current. Copying is
 * deleted because each copy would restore the working folder on its own.
 */
#pragma once

// Runs a test inside a temporary folder laid out like the program's working
// folder ("./Data/MSP Data/..."), restoring the working folder afterwards.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <string>

#include "TestSupport.h"

class WorkingFolder {
public:
    // dir_ is declared before saved_, so the temporary folder already exists here, and saved_
    // still holds the old path because setCurrent runs only in the body.
    WorkingFolder() : saved_(QDir::currentPath())
    {
        QDir(dir_.path()).mkpath(QStringLiteral("Data/MSP Data"));
        QDir::setCurrent(dir_.path());
    }
    // Members are destroyed after this body, so the temporary folder is removed only once the
    // process has left it.
    ~WorkingFolder() { QDir::setCurrent(saved_); }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    // If the temporary folder could not be created this is false, and the folders the constructor
    // made cannot be relied on, so tests check it first.
    bool valid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }

    // Writes "Data/MSP Data/<disability>/<file>".
    void write(const std::string& disability, const std::string& file, const std::string& text)
    {
        const QString folder = dir_.path() + QStringLiteral("/Data/MSP Data/") +
                               QString::fromStdString(disability);
        QDir().mkpath(folder);
        testsupport::writeFile((folder + QLatin1Char('/')).toStdString() + file, text);
    }
    // Copies "<disability>/<file>" of the repository's demo data.
    bool copyDemo(const std::string& disability, const std::string& file, const std::string& as)
    {
        // The source is resolved against saved_, not the temporary folder, so the demo data comes
        // from the original working folder.
        const QString from = saved_ + QStringLiteral("/Data/MSP Data/") + QString::fromStdString(disability) +
                             QLatin1Char('/') + QString::fromStdString(file);
        const QString folder = dir_.path() + QStringLiteral("/Data/MSP Data/") + QString::fromStdString(as);
        QDir().mkpath(folder);
        // QFile::copy does not overwrite, so copying the same file twice into one disability gives
        // false.
        return QFile::copy(from, folder + QLatin1Char('/') + QString::fromStdString(file));
    }
    void makeFolder(const std::string& disability)
    {
        QDir().mkpath(dir_.path() + QStringLiteral("/Data/MSP Data/") + QString::fromStdString(disability));
    }

private:
    QTemporaryDir dir_;
    QString saved_;
};
