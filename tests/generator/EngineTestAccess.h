/*
 * Test code reaches the engine's non-public steps through one class of static forwarders. The
 * accessors that return references, such as parameters, genericModel and gvumLoaded, let a test
 * change engine state in place before or between runs. ScratchDirectory moves the working
 * directory into a temporary folder for its lifetime, so the engine's relative "./Data/MSP Data"
 * reads see the files its write methods create. statusList and indexOf build a parameter list and
 * locate an entry in the engine's list.
 */
#pragma once

// White-box access to the generator engine's non-public steps, and helpers
// that set up a throw-away working directory with the "./Data" and
// "./Config" layout the engine reads from.
#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <string>
#include <vector>

#include "TestSupport.h"
#include "VUMGeneratorEngine.h"

class VUMGeneratorEngineTestAccess {
public:
    // The reference allows direct edits, such as clearing a curve or re-enabling an entry, that
    // the next engine call then sees.
    static std::vector<PARAMETER_INFO>& parameters(VUMGeneratorEngine& e) { return e.parameters; }
    static UserModel& genericModel(VUMGeneratorEngine& e) { return e.genericModel; }
    static int& gvumLoaded(VUMGeneratorEngine& e) { return e.gvumLoaded; }
    // The raw pointer carries no length, so callers must know how many band entries the engine
    // keeps.
    static double* bandThreshold(VUMGeneratorEngine& e) { return e.bandThreshold; }
    static std::string iniPath(VUMGeneratorEngine& e) { return e.parametersIniPath; }
    static int enabledCount(VUMGeneratorEngine& e) { return e.getNumberOfEnabledParameters(); }
    static int viewedCount(VUMGeneratorEngine& e) { return e.getNumberOfViewedParameters(); }
    static int loadInfo(VUMGeneratorEngine& e) { return e.loadParametersInfo(); }
    static int setValue(VUMGeneratorEngine& e, const std::string& n, double v, double v2)
    {
        return e.setParameterValue(n, v, v2);
    }
    static double getValue(VUMGeneratorEngine& e, int i, double p) { return e.getValue(i, p); }
    // These three forwarders reach the three createPDFFromInfo overloads: one distribution, a list
    // of components, and two weighted components. Each takes the range r last.
    static QVector<QPointF> single(VUMGeneratorEngine& e, DISTRIBUTION_TYPE t, vScalar p, vScalar r)
    {
        return e.createPDFFromInfo(t, p, r);
    }
    static QVector<QPointF> components(VUMGeneratorEngine& e, DISTRIBUTION_TYPE t,
                                       std::vector<vScalar> c, vScalar r)
    {
        return e.createPDFFromInfo(t, c, r);
    }
    static QVector<QPointF> twoComponent(VUMGeneratorEngine& e, DISTRIBUTION_TYPE t1, vScalar p1,
                                         DISTRIBUTION_TYPE t2, vScalar p2, double w, vScalar r)
    {
        return e.createPDFFromInfo(t1, p1, t2, p2, w, r);
    }
    static QVector<QPointF> fromResult(VUMGeneratorEngine& e, RegressionResult r)
    {
        return e.createPDFFromParameters(r);
    }
    static double density(VUMGeneratorEngine& e, DISTRIBUTION_TYPE t, vScalar p, double x)
    {
        return e.getTheoreticalDistributionPDFValue(t, p, x);
    }
    static double density(VUMGeneratorEngine& e, RegressionResult r, double x)
    {
        return e.getTheoreticalDistributionPDFValue(r, x);
    }
    // The cumulative builder is static, so it needs no engine instance.
    static QVector<QPointF> cumulative(const QVector<QPointF>& pdf)
    {
        return VUMGeneratorEngine::cumulativeCurve(pdf);
    }
};

namespace enginetest {

// Switches the working directory to a fresh temporary folder for one scope
// and back afterwards.
class ScratchDirectory {
public:
    // The "Data/MSP Data" folder is created inside the temporary folder before the switch, so
    // writeParameters works at once. dir_ is declared first, so it already exists when saved_
    // records the old path.
    ScratchDirectory() : saved_(QDir::currentPath())
    {
        QDir(dir_.path()).mkpath(QStringLiteral("Data/MSP Data"));
        QDir::setCurrent(dir_.path());
    }
    // Members are destroyed after this body runs, so the temporary folder is removed only after
    // the working directory has moved back out of it.
    ~ScratchDirectory() { QDir::setCurrent(saved_); }
    bool valid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    // Builds an absolute path inside the temporary folder, for example "<tmp>/Data/MSP
    // Data/Test_parameters.ini".
    std::string file(const std::string& relative) const
    {
        return dir_.path().toStdString() + "/" + relative;
    }
    // Writes "./Data/MSP Data/<disability>_parameters.ini".
    void writeParameters(const std::string& disability, const std::string& text) const
    {
        testsupport::writeFile(file("Data/MSP Data/" + disability + "_parameters.ini"), text);
    }
    // Writes measured samples of one parameter.
    void writeSamples(const std::string& disability, const std::string& parameter,
                      const std::string& text) const
    {
        // Samples go into a per-disability subfolder that is created on demand. For example,
        // ("Test", "Velocity") writes "Data/MSP Data/Test/Velocity_msp.data".
        QDir(dir_.path()).mkpath(QString::fromStdString("Data/MSP Data/" + disability));
        testsupport::writeFile(file("Data/MSP Data/" + disability + "/" + parameter + "_msp.data"), text);
    }

private:
    QTemporaryDir dir_;
    QString saved_;
};

// Every entry gets the same active flag; active is the default.
inline std::vector<PARAMETER_STATUS> statusList(std::initializer_list<const char*> names,
                                                bool active = true)
{
    std::vector<PARAMETER_STATUS> list;
    for (const char* n : names) {
        PARAMETER_STATUS s;
        s.name = n;
        s.active = active;
        list.push_back(s);
    }
    return list;
}

// This is a linear scan that returns the first match, or -1 when the name is absent.
inline int indexOf(VUMGeneratorEngine& e, const std::string& name)
{
    std::vector<PARAMETER_INFO>& list = VUMGeneratorEngineTestAccess::parameters(e);
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace enginetest
