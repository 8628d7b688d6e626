#pragma once

// Runs a long estimation off the GUI thread while the GUI thread keeps
// repainting: a busy cursor for every run and, when a label is given, a
// progress window naming the work and the elapsed time (shown at once, no
// cancel: the estimation cannot be interrupted). The work must not touch
// widgets.
#include <QString>

#include <functional>

#include "fitworkbench_global.h"

class QWidget;

class FITWORKBENCH_EXPORT RegressionRunner {
public:
    // Returns the work's result once it has finished. Events keep flowing
    // meanwhile (the progress dialog blocks input to its parent window);
    // callers guard against re-entry themselves.
    static int run(QWidget* parent, const std::function<int()>& work, const QString& label);
};
