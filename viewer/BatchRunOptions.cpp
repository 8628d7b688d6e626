/*
 * Reads the "--batch run" arguments into the option fields, then rejects combinations that cannot
 * be run. Each option that takes a value consumes the next argument; a repeated option keeps its
 * last value.
 */
#include "BatchRunOptions.h"

#include <QStringList>

namespace {

std::string toStd(const QString& s) { return s.toLocal8Bit().toStdString(); }

}  // namespace

bool BatchRunOptions::Parse(const QStringList& args, std::string& error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Refuses a missing value or one starting with "--": "--config --level 1" gives "Option
        // --config needs a value." Otherwise it advances 'i' past the value.
        auto value = [&](QString& out) {
            if (i + 1 >= args.size() || args[i + 1].startsWith("--")) {
                error = "Option " + toStd(a) + " needs a value.";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (a == "--config") {
            if (!value(config)) return false;
        } else if (a == "--scene") {
            if (!value(scene)) return false;
        } else if (a == "--scenario") {
            if (!value(scenario)) return false;
        } else if (a == "--vum") {
            if (!value(vum)) return false;
        } else if (a == "--avatar") {
            if (!value(avatar)) return false;
        } else if (a == "--report-dir") {
            if (!value(reportDir)) return false;
        } else if (a == "--level") {
            QString text;
            if (!value(text)) return false;
            bool ok = false;
            // The text must be a whole number from 0 to 2; "3" or "high" is refused.
            level = text.toInt(&ok);
            if (!ok || level < 0 || level > 2) {
                error = "--level takes 0, 1 or 2, not \"" + toStd(text) + "\".";
                return false;
            }
        } else if (a == "--collision-avoidance") {
            collisionAvoidance = true;
        } else {
            error = "Unknown option \"" + toStd(a) + "\".";
            return false;
        }
    }
    // A configuration file brings its own scene, scenario and body, so it excludes the separate
    // files.
    if (!config.isEmpty() && (!scene.isEmpty() || !scenario.isEmpty() || !vum.isEmpty() || !avatar.isEmpty())) {
        error = "--config cannot be combined with --scene, --scenario, --vum or --avatar.";
        return false;
    }
    // Without a configuration, scene and scenario are both required; user model and avatar stay
    // optional.
    if (config.isEmpty() && (scene.isEmpty() || scenario.isEmpty())) {
        error = "Give --config FILE, or --scene FILE and --scenario FILE.";
        return false;
    }
    // The folder has a default, so this fails only for an empty value given with --report-dir.
    if (reportDir.isEmpty()) {
        error = "--report-dir needs a folder.";
        return false;
    }
    return true;
}
