#pragma once

// Every message box and question of the workbench goes through this
// interface, so that tests and batch runs answer them without a display.
#include <QString>

#include "fitworkbench_global.h"

class QWidget;

class FITWORKBENCH_EXPORT WorkbenchPrompt {
public:
    virtual ~WorkbenchPrompt();

    // An error with a single OK button.
    virtual void critical(QWidget* parent, const QString& title, const QString& text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool question(QWidget* parent, const QString& title, const QString& text) = 0;
};
