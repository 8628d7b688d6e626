// libFuzzer target of the disability parameter file ("./Data/MSP Data/
// <disability>_parameters.ini"), read by the generator's motor and vision
// layouts and turned into curves and values. Any bytes must give either a
// disabled parameter or a finite value, never a crash.
#include <QDir>
#include <QFile>
#include <QString>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

#include "VUMGeneratorEngine.h"

namespace {

// The engine reads relative to the working directory: one scratch folder per
// process, in memory where there is a memory file system.
bool enterScratchFolder()
{
    static const bool ready = [] {
        const QString base = QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString dir = base + "/fuzz_parameters_" + QString::number(::getpid());
        return QDir().mkpath(dir + "/Data/MSP Data") && QDir::setCurrent(dir);
    }();
    return ready;
}

std::vector<PARAMETER_STATUS> names(std::initializer_list<const char*> list)
{
    std::vector<PARAMETER_STATUS> out;
    for (const char* n : list) {
        PARAMETER_STATUS s;
        s.name = n;
        s.active = true;
        out.push_back(s);
    }
    return out;
}

void checkValues(VUMGeneratorEngine& g)
{
    for (const PARAMETER_INFO& p : g.getProcessedParameters()) {
        if (!p.enabled || p.cdf.isEmpty()) continue;
        if (!std::isfinite(p.value)) std::abort();
        for (const QPointF& pt : p.pdf)
            if (!std::isfinite(pt.y()) || pt.y() < 0.0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!enterScratchFolder()) return 0;
    {
        QFile f(QStringLiteral("./Data/MSP Data/Fuzz_parameters.ini"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    VUMGeneratorEngine motor;
    motor.setDisability("Fuzz");
    motor.setParametersList(names({"A", "B", "Knee Flexion Left", "HTT_rms"}));
    motor.setUserPercentage(0.7);
    motor.startDataProcessing();
    checkValues(motor);

    VUMGeneratorEngine vision;
    vision.setType(VUM_VISION);
    vision.setDisability("Fuzz");
    vision.setParametersList(names({"Visual Acuity", "Blind Spot Area", "Blind Spot Count", "Blind Spot Opacity"}));
    vision.setUserPercentage(0.7);
    vision.startDataProcessing();
    checkValues(vision);
    return 0;
}
