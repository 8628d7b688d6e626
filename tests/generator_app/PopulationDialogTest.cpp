// The window's population dialog: its widgets drive the same run as the
// batch mode (the same table for the same settings), its file dialogs and
// boxes go through the prompt, Cancel stops a run, and the generators keep
// the values the window showed.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <sstream>

#include "AppTestSupport.h"
#include "BatchRunner.h"
#include "GeneratorWorkflow.h"
#include "Orvane_VirtualUserGenerator_MainWindow.h"
#include "PopulationDialog.h"
#include "ScriptedGeneratorPrompt.h"

namespace {

const char* const kCorrelation = "Data/Correlations/Stroke.correlation";

struct StrokeFlow {
    ScriptedGeneratorPrompt prompt;
    GeneratorWorkflow flow;

    StrokeFlow()
        : flow([this](VUM_TYPE) {
              std::unique_ptr<VUMGeneratorEngine> g(new VUMGeneratorEngine());
              g->setPrompt(&prompt);
              return g;
          })
    {
        EXPECT_TRUE(flow.readDisk());
        EXPECT_TRUE(flow.selectByName(VUM_MOTOR, "Stroke"));
        flow.initialize();
        for (VUM_TYPE type : {VUM_MOTOR, VUM_VISION, VUM_COGNITIVE, VUM_HEARING}) flow.process(type, 0.75);
    }
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString lastText(const ScriptedGeneratorPrompt& p, const QString& kind)
{
    for (auto it = p.asked().rbegin(); it != p.asked().rend(); ++it)
        if (it->kind == kind) return it->text;
    return QString();
}

}  // namespace

TEST(PopulationDialogTest, SameTableAsTheBatchMode)
{
    StrokeFlow s;
    QTemporaryDir viaWindow, viaBatch;
    ScriptedGeneratorPrompt answers;
    PopulationDialog dialog(s.flow, 75, &answers);
    answers.addSaveFile(viaWindow.path() + "/population.csv");
    answers.addOpenFile(kCorrelation);
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == "Browse...") b->click();
    EXPECT_EQ(dialog.folderEdit()->text(), viaWindow.path());
    EXPECT_EQ(dialog.correlationEdit()->text(), kCorrelation);
    dialog.countBox()->setValue(4);
    dialog.seedEdit()->setText("5");

    const int motorShoulder = [&] {
        VUMGeneratorEngine* m = s.flow.generator(VUM_MOTOR);
        for (int i = 0; i < m->parameterCount(); ++i)
            if (m->parameterAt(i).name == "Shoulder Flexion") return i;
        return -1;
    }();
    ASSERT_GE(motorShoulder, 0);
    const double before = s.flow.generator(VUM_MOTOR)->parameterAt(motorShoulder).value;

    EXPECT_EQ(dialog.generate(), 1);
    EXPECT_EQ(dialog.progressBar()->value(), 4);
    EXPECT_TRUE(lastText(answers, "information").contains("4 virtual users written to")) << lastText(answers, "information").toStdString();
    // The window keeps showing the values of its own percentage.
    EXPECT_DOUBLE_EQ(s.flow.generator(VUM_MOTOR)->parameterAt(motorShoulder).value, before);

    std::ostringstream out, err;
    const QStringList args = {"usergen", "--batch", "--motor", "Stroke", "--population", "4", "--seed", "5",
                              "--correlation", kCorrelation, "--output-dir", viaBatch.path()};
    ASSERT_EQ(BatchRunner::runPopulation(BatchRunner::parse(args), out, err), 0) << err.str();
    const QByteArray table = readAll(viaWindow.path() + "/population.csv");
    EXPECT_FALSE(table.isEmpty());
    EXPECT_EQ(table, readAll(viaBatch.path() + "/population.csv"));
}

TEST(PopulationDialogTest, RefusalsGoThroughThePrompt)
{
    StrokeFlow s;
    QTemporaryDir dir;
    ScriptedGeneratorPrompt answers;
    PopulationDialog dialog(s.flow, 75, &answers);
    dialog.folderEdit()->setText(dir.path());
    dialog.seedEdit()->setText("-1");
    EXPECT_EQ(dialog.generate(), 0);
    EXPECT_TRUE(lastText(answers, "critical").contains("seed")) << lastText(answers, "critical").toStdString();
    dialog.seedEdit()->setText("1");
    dialog.correlationEdit()->setText(dir.path() + "/missing.correlation");
    EXPECT_EQ(dialog.generate(), 0);
    EXPECT_TRUE(lastText(answers, "critical").contains("missing.correlation\": no such file"))
        << lastText(answers, "critical").toStdString();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST(PopulationDialogTest, CancelStopsTheRun)
{
    StrokeFlow s;
    QTemporaryDir dir;
    ScriptedGeneratorPrompt answers;
    PopulationDialog dialog(s.flow, 75, &answers);
    dialog.folderEdit()->setText(dir.path());
    dialog.countBox()->setValue(500);
    // Clicked while the run hands the event loop a turn after its first user.
    QTimer::singleShot(0, dialog.cancelButton(), [&dialog]() { dialog.cancelButton()->click(); });
    EXPECT_EQ(dialog.generate(), -1);
    EXPECT_TRUE(lastText(answers, "information").contains("cancelled after 0 of 500 users"))
        << lastText(answers, "information").toStdString();
    EXPECT_FALSE(QFile::exists(dir.path() + "/population.csv"));
    EXPECT_TRUE(dialog.generateButton()->isEnabled());
}

TEST(PopulationDialogTest, WindowAsksForProcessingFirst)
{
    ScriptedGeneratorPrompt prompt;
    Orvane_VirtualUserGenerator_MainWindow window;
    window.setPrompt(&prompt, true);
    QPushButton* population = nullptr;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == "Population...") population = b;
    ASSERT_NE(population, nullptr);
    population->click();
    EXPECT_EQ(lastText(prompt, "critical"), "Process the parameters before drawing a population!");
}
