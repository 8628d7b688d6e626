#pragma once

// The viewer's command line: "-avatar", "-vum", "-scene", "-scenario", each
// followed by a file path. Messages go to standard output.
#include <string>
#include <vector>

class Viewer;

class ViewerCommandLine {
public:
    ViewerCommandLine(int argc, const char* const* argv);

    // The argument after the key; empty when absent. A key given last has no
    // value: reported and counted as absent.
    std::string FindArgument(const std::string& key) const;
    bool HasKey(const std::string& key) const;

    struct Files {
        std::string avatar, vum, scene, scenario;
        // "--report FILE": a saved session report to show on its own.
        std::string report;
    };
    // All keys; a scenario without a scene is reported and dropped.
    Files Parse() const;
    // Loads in the order avatar, user model, scene, scenario.
    static void Apply(Viewer& viewer, const Files& files);

private:
    std::vector<std::string> m_args;
};
