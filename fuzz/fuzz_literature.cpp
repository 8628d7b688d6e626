// Any bytes as a literature file beside a small measured-sample file:
// reading it and running the regressions that use it must end without
// crashing or hanging.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ParameterRegression.h"

namespace {

void enterWorkFolder()
{
    static bool done = false;
    if (done) return;
    done = true;
    char tmpl[] = "/tmp/fuzz_literature_XXXXXX";
    const char* d = mkdtemp(tmpl);
    if (!d || chdir(d) != 0) std::abort();
    mkdir("Data", 0755);
    mkdir("Data/MSP Data", 0755);
    mkdir("Data/MSP Data/F", 0755);
    std::ofstream out("Data/MSP Data/F/P_msp.data");
    out << "12.5 14 13.2 15.8 11.1 12.9 14.4 13.7 16.2 12.2 13.9 14.8 11.9 15.1 13.3\n";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    enterWorkFolder();
    {
        std::ofstream out("Data/MSP Data/F/P_literature.data", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    ParameterRegression r;
    r.setDisability("F");
    PARAMETER_STATUS st;
    st.name = "P";
    r.setParameter(st);
    if (r.loadData() != 1) std::abort();  // the measured file alone suffices
    if (r.initializeData() != 1) std::abort();
    r.setParameter(REGRESSION_TYPE, 0);
    r.process();
    // The hybrid draws from the literature distribution. The small-sample
    // method (type 2) is left out: its pairing makes up to 4e8 generator
    // draws by design for an ordinary literature file, seconds in a release
    // build and past the 10 s timeout under the sanitizers (the corpus keeps
    // such a file, timeout-small-sample-ordinary); its unit tests and its
    // benchmark cover it.
    r.setParameter(REGRESSION_TYPE, 3);
    r.setParameter(HYBRID_SOURCE, 2);
    r.setParameter(LITERATURE_DISTRIBUTION, static_cast<double>(size % 6));
    r.process();
    return 0;
}
