#pragma once

#include <QString>

#include "usermodelkit_global.h"

// Every question box and file dialog of the generator goes through this
// interface, so that the engine never opens a window itself: the dialogs
// install a WidgetGeneratorPrompt, tests and batch runs a
// ScriptedGeneratorPrompt that answers from a script without a display.
class USERMODELKIT_EXPORT GeneratorPrompt {
public:
    enum Answer { Yes = 0, No = 1, Cancel = 2 };
    enum Buttons { YesNo = 0, YesNoCancel = 1 };

    virtual ~GeneratorPrompt();

    // A question box; Cancel is only answered when offered (YesNoCancel).
    virtual Answer question(const QString& title, const QString& text, Buttons buttons) = 0;
    // Information and error boxes with a single OK button.
    virtual void information(const QString& title, const QString& text) = 0;
    virtual void critical(const QString& title, const QString& text) = 0;
    // File dialogs; an empty result means the user cancelled.
    virtual QString openFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
    virtual QString saveFileName(const QString& title, const QString& folder,
                                 const QString& filter) = 0;
};
