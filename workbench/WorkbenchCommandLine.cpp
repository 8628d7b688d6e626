/*
 * Turns the argument list into one mode plus the names and settings it needs. A first pass reads
 * each option and its value, failing at once on an unknown option or a missing or unwanted value.
 * Afterwards help beats version, and both beat every check made after the loop. Those checks then
 * test empty names, the pairing of disability and parameter, the type range and which modes can be
 * combined. Once all checks pass, any mode but Help and Version yields Window or Pick.
 */
#include "WorkbenchCommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace {

// Stores the message and returns Invalid, so each failure is one assignment followed by a return.
WorkbenchCommandLine::Mode invalid(std::string& error, const std::string& text)
{
    error = text;
    return WorkbenchCommandLine::Invalid;
}

}  // namespace

WorkbenchCommandLine WorkbenchCommandLine::parse(const std::vector<std::string>& arguments)
{
    WorkbenchCommandLine line;
    bool silent = false;
    bool diagnostics = false;
    bool help = false;
    bool version = false;
    bool haveDisability = false;
    bool haveParameter = false;
    std::string type;

    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string option = arguments[i];
        std::string value;
        bool inlineValue = false;
        const size_t eq = option.find('=');
        // Only a "--" option is split at its first '=': "--type=3" gives the value "3", while
        // "-h=x" stays whole and is refused as unknown.
        if (option.compare(0, 2, "--") == 0 && eq != std::string::npos) {
            value = option.substr(eq + 1);
            option = option.substr(0, eq);
            inlineValue = true;
        }
        const bool takesValue = option == "--disability" || option == "--parameter" ||
                                option == "--screenshot" || option == "--type";
        // The next argument is taken as the value whatever it looks like, so "--disability
        // --silent" names a disability "--silent".
        if (takesValue && !inlineValue) {
            if (i + 1 >= arguments.size()) {
                line.mode_ = invalid(line.error_, "option " + option + " needs a value");
                return line;
            }
            value = arguments[++i];
        } else if (!takesValue && inlineValue) {
            line.mode_ = invalid(line.error_, "option " + option + " takes no value");
            return line;
        }

        if (option == "--help" || option == "-h") {
            help = true;
        } else if (option == "--version") {
            version = true;
        } else if (option == "--silent") {
            silent = true;
        } else if (option == "--diagnostics") {
            diagnostics = true;
        } else if (option == "--json") {
            line.json_ = true;
        } else if (option == "--disability") {
            // A repeated option keeps its last value.
            line.disability_ = value;
            haveDisability = true;
        } else if (option == "--parameter") {
            line.parameter_ = value;
            haveParameter = true;
        } else if (option == "--screenshot") {
            line.screenshotPrefix_ = value;
        } else if (option == "--type") {
            type = value;
        } else {
            // The message quotes the argument as given, including any "=value".
            line.mode_ = invalid(line.error_, "unknown argument '" + arguments[i] + "'");
            return line;
        }
    }

    if (help) {
        line.mode_ = Help;
        return line;
    }
    if (version) {
        line.mode_ = Version;
        return line;
    }
    // An empty value, as in "--disability=", is reported before the pairing check below.
    if ((haveDisability && line.disability_.empty()) || (haveParameter && line.parameter_.empty())) {
        line.mode_ = invalid(line.error_, "a disability or parameter name must not be empty");
        return line;
    }
    // One of the two names without the other is an error in every mode.
    if (haveDisability != haveParameter) {
        line.mode_ = invalid(line.error_, "--disability and --parameter go together");
        return line;
    }
    if (!type.empty()) {
        char* end = nullptr;
        errno = 0;
        const long code = std::strtol(type.c_str(), &end, 10);
        // Trailing text such as "3x" is refused by the end check, while strtol accepts leading
        // blanks and a sign, so " 3" or "+3" pass; errno catches overflow.
        if (errno != 0 || end == type.c_str() || *end != '\0' || code < 0 || code > 4) {
            line.mode_ = invalid(line.error_, "--type takes a regression type from 0 to 4");
            return line;
        }
        // The type is stored whatever the mode, with or without --screenshot.
        line.screenshotType_ = static_cast<int>(code);
    }
    if (diagnostics && silent) {
        line.mode_ = invalid(line.error_, "--diagnostics and --silent exclude each other");
        return line;
    }
    // This check comes before the diagnostics checks, so "--json" alone reports this message.
    if (line.json_ && !diagnostics) {
        line.mode_ = invalid(line.error_, "--json goes with --diagnostics");
        return line;
    }
    if (diagnostics) {
        if (!haveDisability) {
            line.mode_ = invalid(line.error_, "--diagnostics needs --disability and --parameter");
            return line;
        }
        line.mode_ = Diagnostics;
        return line;
    }
    if (silent) {
        if (!haveDisability) {
            line.mode_ = invalid(line.error_, "--silent needs --disability and --parameter");
            return line;
        }
        line.mode_ = Silent;
        return line;
    }
    // Neither --silent nor --diagnostics: with both names the window opens at once, otherwise the
    // picker asks for them.
    line.mode_ = haveDisability ? Window : Pick;
    return line;
}

std::string WorkbenchCommandLine::usage(const std::string& program)
{
    // The program name is put in front as given; the rest is fixed text.
    return "Usage: " + program +
           " [--disability NAME --parameter NAME] [--silent | --diagnostics [--json]]\n"
           "Estimates the distribution of one parameter of one disability from the data in\n"
           "\"./Data/MSP Data\" and plots the fitted densities.\n"
           "\n"
           "  --disability NAME   disability folder below \"./Data/MSP Data\"\n"
           "  --parameter NAME    parameter whose \"NAME_msp.data\" file is read\n"
           "  --silent            no window: print the better of the best standard\n"
           "                      distribution and the small-sample regression as an\n"
           "                      INI block; exit status 1 when the data cannot be used\n"
           "  --diagnostics       no window: fit every distribution family to the measured\n"
           "                      samples by maximum likelihood and print the table of\n"
           "                      log-likelihood, AICc, BIC, Akaike weight and KS/AD\n"
           "                      p-values (parametric bootstrap, 999 resamples); exit\n"
           "                      status 2 when the samples file cannot be read, 1 when\n"
           "                      no family fits\n"
           "  --json              with --diagnostics: print JSON instead of the table\n"
           "  --help              show this text\n"
           "  --version           show the version\n"
           "Without a disability and a parameter a window lets you pick them.\n";
}
