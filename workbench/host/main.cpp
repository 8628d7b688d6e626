// fitworkbench: opens the estimation workbench on one parameter of one
// disability, lets the user pick one first, or prints the unattended choice.
#include <QApplication>

#include <cstdio>
#include <string>
#include <vector>

#include "FitWorkbench.h"
#include "FitWorkbenchVersion.h"
#include "MessageBoxPrompt.h"
#include "MspDataCatalog.h"
#include "ParameterPicker.h"
#include "ScreenshotRun.h"
#include "SilentRegression.h"
#include "WorkbenchCommandLine.h"
#include "estimation/DiagnosticsReport.h"
#include "estimation/ParameterRegression.h"
#include "estimation/platform/FileAccess.h"

namespace {

// Prints the block that SilentRegression chooses to standard output. The string "null" means there
// is no estimate; that is reported on standard error with exit status 1.
int runSilent(const WorkbenchCommandLine& line)
{
    ParameterRegression regression;
    const std::string block = SilentRegression::choose(regression, line.disability(), line.parameter());
    if (block == "null") {
        std::fprintf(stderr,
                     "fitworkbench: no estimate for parameter \"%s\" of disability \"%s\": its data "
                     "in \"./Data/MSP Data\" is missing or unusable\n",
                     line.parameter().c_str(), line.disability().c_str());
        return 1;
    }
    std::fputs(block.c_str(), stdout);
    return 0;
}

// Loads the parameter's samples, runs the fit diagnostics and prints them as JSON or a table.
// Returns 2 when the samples cannot be loaded, 1 when the result is not ok and 0 otherwise.
int runDiagnostics(const WorkbenchCommandLine& line)
{
    std::vector<double> samples;
    std::string message;
    if (!statfit::DiagnosticsReport::loadSamples(line.disability(), line.parameter(), samples, message)) {
        std::fprintf(stderr, "fitworkbench: %s\n", message.c_str());
        return 2;
    }
    statfit::FitDiagnosticsResult result;
    statfit::FitDiagnostics().run(samples, result);
    if (line.json()) {
        // jsonString turns both names into JSON string values, and the whole object is printed
        // with a trailing newline.
        const std::string text = "{\"disability\": " + statfit::DiagnosticsReport::jsonString(line.disability()) +
                                 ", \"parameter\": " + statfit::DiagnosticsReport::jsonString(line.parameter()) +
                                 ", \"diagnostics\": " + statfit::DiagnosticsReport::json(result) + "}\n";
        std::fputs(text.c_str(), stdout);
    } else {
        std::printf("%s / %s\n", line.disability().c_str(), line.parameter().c_str());
        std::fputs(statfit::DiagnosticsReport::table(result).c_str(), stdout);
    }
    return result.ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    // argv[0] is dropped, so parse sees only the arguments after the program name.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    const WorkbenchCommandLine line = WorkbenchCommandLine::parse(arguments);
    // Help, Version, Invalid, Silent and Diagnostics all return before a QApplication exists, so
    // they run without a display.
    switch (line.mode()) {
    case WorkbenchCommandLine::Help:
        std::fputs(WorkbenchCommandLine::usage("fitworkbench").c_str(), stdout);
        return 0;
    case WorkbenchCommandLine::Version:
        std::printf("fitworkbench %s\n", fitWorkbenchVersion());
        return 0;
    case WorkbenchCommandLine::Invalid:
        std::fprintf(stderr, "fitworkbench: %s\n%s", line.error().c_str(),
                     WorkbenchCommandLine::usage("fitworkbench").c_str());
        // Bad usage exits with 2, the same status runDiagnostics uses for unloadable samples.
        return 2;
    case WorkbenchCommandLine::Silent:
        return runSilent(line);
    case WorkbenchCommandLine::Diagnostics:
        return runDiagnostics(line);
    default:
        break;
    }

    QApplication app(argc, argv);
    // Comes after the QApplication is constructed, since Qt sets the process locale from the
    // environment when it starts on Unix.
    platform::useCNumericLocale();

    std::string disability = line.disability();
    std::string parameter = line.parameter();
    // With no parameter named, the user picks a disability and parameter from what MspDataCatalog
    // finds. Cancelling the picker exits with 0; an empty catalog exits with 1.
    if (line.mode() == WorkbenchCommandLine::Pick) {
        MspDataCatalog catalog;
        if (catalog.disabilities().isEmpty()) {
            MessageBoxPrompt().critical(nullptr, QObject::tr("Error"),
                                        QObject::tr("No measured data found in \"%1\".").arg(catalog.root()));
            return 1;
        }
        ParameterPicker picker(catalog);
        if (picker.exec() != QDialog::Accepted) return 0;
        disability = picker.disability().toStdString();
        parameter = picker.parameter().toStdString();
    }

    // The workbench is opened on a single active parameter status that carries only its name.
    PARAMETER_STATUS status;
    status.name = parameter;
    status.active = true;
    FitWorkbench workbench(status, disability);
    // The hidden screenshot mode returns its own status instead of entering the event loop.
    if (!line.screenshotPrefix().empty())
        return ScreenshotRun::run(workbench, line.screenshotType(), line.screenshotPrefix());
    workbench.show();
    return app.exec();
}
