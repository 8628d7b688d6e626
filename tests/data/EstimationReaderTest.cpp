// The shipped measured-sample and literature files read through the
// estimation library's own loader.
#include <gtest/gtest.h>

#include <QDir>

#include <string>
#include <vector>

#include "KnownNames.h"
#include "ParameterRegression.h"
#include "ShippedFiles.h"

using namespace shipped;

namespace {

bool endsWith(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Runs a block with the repository root (or another folder) as working
// directory, since the readers open "./Config" and "./Data" relative to it.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const QString& path) : saved_(QDir::currentPath()) { QDir::setCurrent(path); }
    ~WorkingDirectory() { QDir::setCurrent(saved_); }

private:
    QString saved_;
};

TEST(EstimationReader, LoadsEveryMeasuredSampleFile)
{
    WorkingDirectory root(SUITE_SOURCE_DIR);
    int files = 0;
    for (const auto& d : known::modalities()[0].disabilities) {
        for (const auto& f : listFiles(repoPath("Data/MSP Data/" + d), false)) {
            if (!endsWith(f, "_msp.data")) continue;
            ++files;
            const std::string name = fileName(f).substr(0, fileName(f).size() - 9);
            SCOPED_TRACE(d + "/" + name);
            ParameterRegression r;
            ASSERT_EQ(r.setDisability(d), 1);
            PARAMETER_STATUS status;
            status.name = name;
            status.active = true;
            r.setParameter(status);
            ASSERT_EQ(r.loadData(), 1);
            ASSERT_EQ(r.initializeData(), 1);
            EXPECT_FALSE(r.getSamplesPDF().empty());
        }
    }
    EXPECT_GE(files, 90);
}

}  // namespace
