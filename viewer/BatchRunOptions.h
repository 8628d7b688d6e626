#pragma once

// The options of "--batch run", parsed apart from the run so the parser
// needs nothing of the simulation or the window.
#include <QString>

#include <string>

class QStringList;

struct BatchRunOptions {
    QString config, scene, scenario, vum, avatar;
    int level = 1;
    bool collisionAvoidance = false;
    QString reportDir = "SimulationReports";

    // False with a message for arguments that cannot be run.
    bool Parse(const QStringList& args, std::string& error);
};
