// Any bytes as a measured-sample file: reading, preparing and fitting must
// end without crashing, hanging or handing back NaN.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "ParameterRegression.h"
#include "io/SampleFileReader.h"

namespace {

// The fuzzer works in a private folder holding ./Data/MSP Data/F.
void enterWorkFolder()
{
    static bool done = false;
    if (done) return;
    done = true;
    char tmpl[] = "/tmp/fuzz_msp_XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (!d || chdir(d) != 0) std::abort();
    mkdir("Data", 0755);
    mkdir("Data/MSP Data", 0755);
    mkdir("Data/MSP Data/F", 0755);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterWorkFolder();
    std::vector<double> direct;
    statfit::readSampleText(reinterpret_cast<const char*>(data), size, direct);
    {
        std::ofstream out("Data/MSP Data/F/P_msp.data", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ParameterRegression r;
    r.setDisability("F");
    PARAMETER_STATUS st;
    st.name = "P";
    r.setParameter(st);
    r.loadData();
    if (r.initializeData() == 1 && direct.size() <= 5000) {
        r.setParameter(REGRESSION_TYPE, 0);
        for (int t = 0; t <= 5; ++t) {
            ParameterRegression fit(r);
            fit.setParameter(PARAMETRIC_DISTRIBUTION, t);
            fit.setParameter(CLUSTER_COUNT, 1 + static_cast<int>(size % 6));
            fit.setParameter(KMEANS_METHOD, static_cast<double>(size % 4));
            fit.process();
            for (const PointD& p : fit.getPDF())
                if (std::isnan(p.y)) std::abort();
        }
    }
    return 0;
}
