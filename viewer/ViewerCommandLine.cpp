/*
 * Turns argv into a list of strings, finds the value that follows each key, and loads the files it
 * names into the viewer. Parse reads the avatar, user model, scene, scenario and report values and
 * drops a scenario that has no scene. Apply then opens avatar, user model, scene and scenario in
 * that order, does not use the report value, and ignores whether each load succeeded.
 */
#include "ViewerCommandLine.h"

#include "Viewer.h"

#include <cstdio>

ViewerCommandLine::ViewerCommandLine(int argc, const char* const* argv)
{
    // A null argv gives an empty list. A null entry is kept as an empty string so that later
    // entries keep their positions.
    for (int i = 0; argv && i < argc; ++i) m_args.push_back(argv[i] ? argv[i] : "");
}

std::string ViewerCommandLine::FindArgument(const std::string& key) const
{
    for (size_t i = 0; i < m_args.size(); ++i) {
        if (m_args[i] != key) continue;
        // Only the first occurrence of the key counts. For example, "-scene" given as the last
        // argument prints the message and yields an empty string, the same as an absent key.
        if (i + 1 < m_args.size()) return m_args[i + 1];
        std::printf("Invalid argument declaration - parameter for \"%s\" not specified.\n", key.c_str());
        std::fflush(stdout);
        return std::string();
    }
    return std::string();
}

bool ViewerCommandLine::HasKey(const std::string& key) const
{
    for (const std::string& a : m_args)
        if (a == key) return true;
    return false;
}

ViewerCommandLine::Files ViewerCommandLine::Parse() const
{
    Files f;
    f.avatar = FindArgument("-avatar");
    f.vum = FindArgument("-vum");
    f.scene = FindArgument("-scene");
    f.scenario = FindArgument("-scenario");
    f.report = FindArgument("--report");
    // A scenario needs a scene. "-scenario s.xml" without "-scene" prints the message and clears
    // the scenario, while the other values are kept.
    if (!f.scenario.empty() && f.scene.empty()) {
        std::printf("Invalid argument declaration - scenario file requires the declaration of a scene model file.\n");
        std::fflush(stdout);
        f.scenario.clear();
    }
    return f;
}

void ViewerCommandLine::Apply(Viewer& viewer, const Files& f)
{
    if (!f.avatar.empty()) viewer.OpenAvatar(QString::fromLocal8Bit(f.avatar.c_str()));
    if (!f.vum.empty()) viewer.OpenUserModel(QString::fromLocal8Bit(f.vum.c_str()));
    if (!f.scene.empty()) viewer.OpenScene(QString::fromLocal8Bit(f.scene.c_str()));
    // The scene test repeats Parse's rule, so a Files value built without Parse also never opens a
    // scenario without a scene.
    if (!f.scene.empty() && !f.scenario.empty()) viewer.OpenScenario(QString::fromLocal8Bit(f.scenario.c_str()));
}
