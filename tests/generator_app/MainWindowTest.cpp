// The generator window, offscreen, with every box and file dialog answered
// through a scripted prompt: the whole road from Initialize to a written
// document, the persona road and the messages along the way.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTreeView>

#include "AppTestSupport.h"
#include "Orvane_VirtualUserGenerator_MainWindow.h"
#include "ScriptedGeneratorPrompt.h"
#include "VUMGenerator.h"

namespace {

// prompt is declared before window, so it is built first and destroyed after the window that
// points to it.
struct Window {
    ScriptedGeneratorPrompt prompt;
    Orvane_VirtualUserGenerator_MainWindow window;

    Window() { window.setPrompt(&prompt, true); }

    // Searches every descendant push button for this exact text and returns the first match, or
    // nullptr so callers can assert on it.
    QPushButton* button(const QString& text)
    {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    void click(const QString& text)
    {
        QPushButton* b = button(text);
        ASSERT_NE(b, nullptr) << text.toStdString();
        b->click();
    }
    QString status() { return window.statusBar()->currentMessage(); }
    // value returns nullptr for an index out of range. The tests use index 2 for the box offering
    // "Noise Induced".
    QComboBox* combo(int index) { return window.findChildren<QComboBox*>().value(index); }
    // Picks a disability as the user would: the combo's activated signal.
    void choose(int comboIndex, const QString& name)
    {
        QComboBox* c = combo(comboIndex);
        const int i = c->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    QListWidget* list(int index) { return window.findChildren<QListWidget*>().value(index); }
    // Each recorded prompt as "kind:title", in the order asked.
    QStringList askedKinds()
    {
        QStringList kinds;
        for (const ScriptedGeneratorPrompt::Asked& a : prompt.asked()) kinds << a.kind + ":" + a.title;
        return kinds;
    }
};

}  // namespace

// The spin box text carries the "Get " and " % of users" wording around the value 75.
TEST(MainWindow, WidgetsAndPreselection)
{
    Window w;
    EXPECT_EQ(w.window.windowTitle(), "Orvane Virtual User Model Generator");
    EXPECT_EQ(w.window.height(), 500);
    for (const char* b : {"Initialize", "Process", "Export", "Anthropometrics", "Persona"})
        EXPECT_NE(w.button(b), nullptr) << b;
    ASSERT_EQ(w.window.findChildren<QComboBox*>().size(), 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(w.combo(i)->currentText(), "Normal");
    EXPECT_EQ(w.combo(2)->findText("Noise Induced") >= 0, true);
    QSpinBox* spin = w.window.findChild<QSpinBox*>();
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->value(), 75);
    EXPECT_EQ(spin->text(), "Get 75 % of users");
    EXPECT_EQ(w.window.findChildren<QListWidget*>().size(), 3);
}

// One critical box and nothing else.
TEST(MainWindow, ExportBeforeInitializeSaysSo)
{
    Window w;
    w.click("Export");
    ASSERT_EQ(w.prompt.asked().size(), 1u);
    EXPECT_EQ(w.prompt.asked().front().kind, "critical");
    EXPECT_EQ(w.prompt.asked().front().title, "Error");
    EXPECT_EQ(w.prompt.asked().front().text, "Generator Not Initialized Yet!");
}

// After Initialize, vision lists 10 parameters and hearing 6, starting with "0250Hz". A share of
// 60 reaches the motor dialog as 0.6.
TEST(MainWindow, WholeRoad)
{
    QTemporaryDir tmp;
    Window w;
    w.choose(0, "Stroke");
    w.choose(1, "Glaucoma");
    w.choose(2, "Noise Induced");
    w.choose(3, "Mild Cognitive Impairment");
    w.click("Initialize");
    EXPECT_EQ(w.status(), "User Generator Initialized.");
    EXPECT_GT(w.list(0)->count(), 10);
    EXPECT_EQ(w.list(1)->count(), 10);
    EXPECT_EQ(w.list(2)->count(), 6);
    EXPECT_EQ(w.list(2)->item(0)->text(), "0250Hz");

    w.window.findChild<QSpinBox*>()->setValue(60);
    w.click("Process");
    EXPECT_EQ(w.status(), "Hearing Parameters' Values Calculated.");
    VUMGenerator* motor = w.window.generatorDialog(VUM_MOTOR);
    ASSERT_NE(motor, nullptr);
    EXPECT_TRUE(motor->isVisible());
    EXPECT_DOUBLE_EQ(motor->settedUserPercentage(), 0.6);
    // One tree row per enabled parameter.
    QStandardItemModel* rows = qobject_cast<QStandardItemModel*>(motor->findChild<QTreeView*>()->model());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->rowCount(), motor->getEnabledCount());
    EXPECT_GT(rows->rowCount(), 10);
    VUMGenerator* hearing = w.window.generatorDialog(VUM_HEARING);
    ASSERT_NE(hearing, nullptr);
    EXPECT_TRUE(hearing->isVisible());

    // Save the motor dialog, then Process again: shown again, not recomputed.
    w.prompt.addAnswer(GeneratorPrompt::Yes);
    // The queued Yes answers the save confirmation. Saving hides the dialog and marks its
    // parameters calculated, so the next Process shows it again with the same values.
    for (QPushButton* b : motor->findChildren<QPushButton*>())
        if (b->text() == "Save") b->click();
    EXPECT_FALSE(motor->isVisible());
    EXPECT_EQ(motor->areParametersCalculated(), 1);
    const PARAMETER_INFO before = motor->parameterAt(0);
    w.click("Process");
    EXPECT_TRUE(motor->isVisible());
    EXPECT_DOUBLE_EQ(motor->parameterAt(0).value, before.value);

    // Export: the save dialog, then the anthropometric question.
    w.prompt.clearLog();
    w.prompt.addSaveFile(tmp.path() + "/road");
    w.prompt.addAnswer(GeneratorPrompt::Yes);
    w.prompt.addOpenFile("./Data/Anthropometric Models/Anthropometric_Adult_Woman.usi");
    w.click("Export");
    EXPECT_EQ(w.status(), "Virtual User Model Exported!");
    ASSERT_GE(w.prompt.asked().size(), 3u);
    EXPECT_EQ(w.prompt.asked()[0].kind, "save");
    EXPECT_EQ(w.prompt.asked()[0].title, "Save file to:");
    EXPECT_EQ(w.prompt.asked()[0].text, "./Data/Exported Models");
    EXPECT_EQ(w.prompt.asked()[0].filter, "All Files (*);;usi Files (*.usi)");
    EXPECT_EQ(w.prompt.asked()[1].title, "Question:");
    const QString written = tmp.path() + "/road.usi";
    ASSERT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(apptest::schemaErrors(written), "");

    // The next save dialog starts where the last one ended.
    w.prompt.clearLog();
    // An empty save path acts as a cancel. Paths are compared canonically because the folder may
    // be reached through a symbolic link.
    w.prompt.addSaveFile("");
    w.click("Export");
    ASSERT_EQ(w.prompt.asked().size(), 1u);
    EXPECT_EQ(QFileInfo(w.prompt.asked()[0].text).canonicalFilePath(), QFileInfo(tmp.path()).canonicalFilePath());
}

// A save path in a missing folder, with No to the anthropometric question, ends in the failure
// status and no file.
TEST(MainWindow, ExportFailureIsReported)
{
    Window w;
    w.click("Initialize");
    w.prompt.addSaveFile("/nonexistent-folder/model.usi");
    w.prompt.addAnswer(GeneratorPrompt::No);
    w.click("Export");
    EXPECT_EQ(w.status(), "Virtual User Model Failed!");
    EXPECT_FALSE(QFileInfo::exists("/nonexistent-folder/model.usi"));
}

// Cancelling leaves the status from Initialize and asks no question.
TEST(MainWindow, CancelledSaveDialogWritesNothing)
{
    Window w;
    w.click("Initialize");
    w.prompt.addSaveFile("");
    w.click("Export");
    EXPECT_EQ(w.status(), "User Generator Initialized.");
    EXPECT_EQ(w.prompt.questionCount(), 0);
}

// Open the persona, save it, then No to the question. The generators are dropped afterwards.
TEST(MainWindow, Persona)
{
    QTemporaryDir tmp;
    Window w;
    w.prompt.addOpenFile("./Data/Anthropometric Models/Persona_Thomas_58.usi");
    w.prompt.addSaveFile(tmp.path() + "/thomas.usi");
    w.prompt.addAnswer(GeneratorPrompt::No);
    w.click("Persona");
    EXPECT_EQ(w.status(), "Virtual User Model Exported!");
    ASSERT_TRUE(QFileInfo::exists(tmp.path() + "/thomas.usi"));
    EXPECT_EQ(apptest::schemaErrors(tmp.path() + "/thomas.usi"), "");
    EXPECT_EQ(w.prompt.asked().front().kind, "open");
    EXPECT_EQ(w.prompt.asked().front().title, "Select File:");
    // The motor generator is gone again: Export needs a new Initialize.
    EXPECT_EQ(w.window.generatorDialog(VUM_MOTOR), nullptr);
    w.prompt.clearLog();
    w.click("Export");
    EXPECT_EQ(w.prompt.asked().front().text, "Generator Not Initialized Yet!");
}

// An empty open path is the cancelled dialog.
TEST(MainWindow, PersonaThatFailsToLoad)
{
    Window w;
    w.prompt.addOpenFile("");  // the user cancelled the file dialog
    w.click("Persona");
    EXPECT_EQ(w.status(), "Error loading Persona file.");
}

// A scratch layout with no motor repository leaves the motor box empty. Initialize and Export then
// show no status and ask nothing, and Persona, with no file queued, reports the load error.
TEST(MainWindow, EmptyMotorRepositoryOnlyPersonaActs)
{
    apptest::ScratchFolder dir;
    dir.write("Config/Orvane_Parameters.xml", "<Features><Parameter>Visual Acuity</Parameter></Features>");
    dir.write("Data/Generic VUM Repository/Vision/GVUM_Normal.usi", "x");
    Window w;
    EXPECT_EQ(w.combo(0)->count(), 0);
    w.click("Initialize");
    w.click("Export");
    EXPECT_TRUE(w.status().isEmpty());
    EXPECT_TRUE(w.prompt.asked().empty());
    w.click("Persona");
    EXPECT_EQ(w.status(), "Error loading Persona file.");
}

// With No, close returns false and the window stays visible. With Yes, it closes.
TEST(MainWindow, CloseAsks)
{
    Window w;
    w.window.show();
    w.prompt.addAnswer(GeneratorPrompt::No);
    EXPECT_FALSE(w.window.close());
    EXPECT_TRUE(w.window.isVisible());
    EXPECT_EQ(w.prompt.asked().back().text, "Exit program?");
    w.prompt.addAnswer(GeneratorPrompt::Yes);
    EXPECT_TRUE(w.window.close());
}

// Choosing a different disability empties that modality's parameter list until the next
// Initialize.
TEST(MainWindow, ChoosingAnotherDisabilityEmptiesItsList)
{
    Window w;
    w.choose(1, "Glaucoma");
    w.click("Initialize");
    ASSERT_GT(w.list(1)->count(), 0);
    w.choose(1, "Cataract");
    EXPECT_EQ(w.list(1)->count(), 0);
}

// Initialize with nothing chosen marks every modality active with the preselected Normal.
TEST(MainWindow, InitializeWithThePreselectedEntries)
{
    Window w;
    w.click("Initialize");
    // "Normal" preselected in every box is what gets loaded.
    for (VUM_TYPE m : {VUM_MOTOR, VUM_VISION, VUM_HEARING, VUM_COGNITIVE})
        EXPECT_EQ(w.window.workflow().active(m), 1) << GeneratorWorkflow::modalityName(m);
}

// singleShot(0) fires once Process runs the event loop under the progress dialog, cancelling it.
// Value and percentile then keep what the 50 % run computed, even though the share changed to 30,
// and the dialog stays hidden.
TEST(MainWindow, CancelledProgressKeepsTheEarlierValues)
{
    Window w;
    w.choose(0, "Stroke");
    w.click("Initialize");
    w.click("Process");
    VUMGenerator* motor = w.window.generatorDialog(VUM_MOTOR);
    ASSERT_NE(motor, nullptr);
    const PARAMETER_INFO before = motor->parameterAt(0);
    motor->hide();
    // Press the progress dialog's Cancel as soon as the run lets events through.
    QTimer::singleShot(0, &w.window, [&w]() {
        for (QProgressDialog* p : w.window.findChildren<QProgressDialog*>()) p->cancel();
    });
    w.window.findChild<QSpinBox*>()->setValue(30);
    w.click("Process");
    EXPECT_DOUBLE_EQ(motor->parameterAt(0).value, before.value);
    EXPECT_DOUBLE_EQ(motor->parameterAt(0).percentile, before.percentile);
    EXPECT_FALSE(motor->isVisible());
}
