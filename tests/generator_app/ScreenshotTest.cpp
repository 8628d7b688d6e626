// Not a check: a helper that grabs the window, the parameter dialog with
// three plots open and the audiogram into /tmp/usergen-shots for a person
// to look at. Run by hand under Xvfb with QT_QPA_PLATFORM=xcb and the
// options --gtest_also_run_disabled_tests --gtest_filter=*Screenshots*
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QMetaObject>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTreeView>

#include "DataPlotter.h"
#include "Orvane_VirtualUserGenerator_MainWindow.h"
#include "ScriptedGeneratorPrompt.h"
#include "VUMGenerator.h"

namespace {

void grab(QWidget* w, const QString& name)
{
    QApplication::processEvents();
    QTest::qWait(200);
    w->grab().save(QStringLiteral("/tmp/usergen-shots/") + name + QStringLiteral(".png"));
}

void choose(QComboBox* c, const QString& name)
{
    c->setCurrentIndex(c->findText(name));
    emit c->activated(c->currentIndex());
}

QPushButton* button(QWidget* w, const QString& text)
{
    for (QPushButton* b : w->findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

}  // namespace

TEST(LookAtIt, DISABLED_Screenshots)
{
    QDir().mkpath(QStringLiteral("/tmp/usergen-shots"));
    ScriptedGeneratorPrompt prompt;
    Orvane_VirtualUserGenerator_MainWindow window;
    window.setPrompt(&prompt, true);
    window.show();
    const QList<QComboBox*> combos = window.findChildren<QComboBox*>();
    choose(combos[0], "Stroke");
    choose(combos[1], "Glaucoma");
    choose(combos[2], "Presbycusis 70");
    choose(combos[3], "Mild Cognitive Impairment");
    button(&window, "Initialize")->click();
    grab(&window, "main-window");
    button(&window, "Process")->click();
    grab(&window, "main-window-processed");

    VUMGenerator* motor = window.generatorDialog(VUM_MOTOR);
    QTreeView* view = motor->findChild<QTreeView*>();
    for (int row : {0, 3, 7}) {
        view->setCurrentIndex(view->model()->index(row, 0));
        QMetaObject::invokeMethod(motor, "parameterSelected");
        motor->findChild<QCheckBox*>(QString(), Qt::FindChildrenRecursively);
        for (QCheckBox* c : motor->findChildren<QCheckBox*>())
            if (c->text() == "View Plot") c->setChecked(true);
    }
    grab(motor, "motor-dialog");
    grab(motor->findChild<DataPlotter*>(), "motor-three-plots");

    VUMGenerator* vision = window.generatorDialog(VUM_VISION);
    grab(vision, "vision-dialog");
    VUMGenerator* hearing = window.generatorDialog(VUM_HEARING);
    grab(hearing, "hearing-dialog");
    button(hearing, "Toggle")->click();
    grab(hearing->findChild<DataPlotter*>(), "audiogram");
}
