#pragma once

// The command line of the workbench's host program, parsed before any
// window system is touched (so --help and --version work without a display).
#include <string>
#include <vector>

#include "fitworkbench_global.h"

class FITWORKBENCH_EXPORT WorkbenchCommandLine {
public:
    enum Mode {
        Pick,     // no parameter named: the user picks one in a window
        Window,   // open the workbench on --disability and --parameter
        Silent,   // print the unattended choice and exit
        Diagnostics,  // print the fit diagnostics of the samples and exit
        Help,
        Version,
        Invalid,  // see error()
    };

    // The arguments after the program name. Options take their value as the
    // next argument or after '='.
    static WorkbenchCommandLine parse(const std::vector<std::string>& arguments);
    static std::string usage(const std::string& program);

    Mode mode() const { return mode_; }
    const std::string& disability() const { return disability_; }
    const std::string& parameter() const { return parameter_; }
    const std::string& error() const { return error_; }
    // --json: the diagnostics as JSON instead of a table.
    bool json() const { return json_; }
    // Hidden, for looking at the windows: run one regression type, save
    // "<prefix>-dialog.png" and "<prefix>-plot.png" and exit.
    const std::string& screenshotPrefix() const { return screenshotPrefix_; }
    int screenshotType() const { return screenshotType_; }

private:
    Mode mode_ = Pick;
    std::string disability_;
    std::string parameter_;
    std::string error_;
    std::string screenshotPrefix_;
    int screenshotType_ = -1;
    bool json_ = false;
};
