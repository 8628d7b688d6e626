// What the generator window says must be what happened: the anthropometric
// load names a file that failed, a second export lists every disability
// once, and the chosen percentage says what it means.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>

#include <cmath>
#include <sstream>

#include "BatchRunner.h"
#include "Orvane_VirtualUserGenerator_MainWindow.h"
#include "ScriptedGeneratorPrompt.h"

namespace {

struct Window {
    ScriptedGeneratorPrompt prompt;
    Orvane_VirtualUserGenerator_MainWindow window;

    Window() { window.setPrompt(&prompt, true); }
    void click(const QString& text)
    {
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->text() == text) return b->click();
        FAIL() << "no button " << text.toStdString();
    }
    void choose(int comboIndex, const QString& name)
    {
        QComboBox* c = window.findChildren<QComboBox*>().value(comboIndex);
        const int i = c->findText(name);
        ASSERT_GE(i, 0) << name.toStdString();
        c->setCurrentIndex(i);
        emit c->activated(i);
    }
    QString status() { return window.statusBar()->currentMessage(); }
    QString note()
    {
        for (QLabel* l : window.findChildren<QLabel*>())
            if (l->text().contains("user:")) return l->text();
        return QString();
    }
};

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

}  // namespace

TEST(WindowAnthropometrics, ReadableFileIsReportedLoaded)
{
    Window w;
    w.click("Initialize");
    w.prompt.addOpenFile("./Data/Anthropometric Models/Anthropometric_Adult_Man.usi");
    w.click("Anthropometrics");
    EXPECT_EQ(w.status(), "Anthropometric Model Loaded!");
}

TEST(WindowAnthropometrics, BrokenFileIsNamedAndNotReportedLoaded)
{
    QTemporaryDir tmp;
    const QString broken = tmp.path() + "/broken.usi";
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<uiModel><capabililtyModel><general><gender>male</gender>");  // cut short
    f.close();

    Window w;
    w.click("Initialize");
    w.prompt.clearLog();
    w.prompt.addOpenFile(broken);
    w.click("Anthropometrics");
    EXPECT_NE(w.status(), "Anthropometric Model Loaded!");
    EXPECT_TRUE(w.status().contains(broken)) << w.status().toStdString();
    ASSERT_EQ(w.prompt.asked().size(), 2u);
    EXPECT_EQ(w.prompt.asked()[1].kind, "critical");
    EXPECT_TRUE(w.prompt.asked()[1].text.contains(broken));
}

TEST(WindowAnthropometrics, MissingFileAndCancelledDialog)
{
    Window w;
    w.click("Initialize");
    w.prompt.addOpenFile("./Data/Anthropometric Models/no such file.usi");
    w.click("Anthropometrics");
    EXPECT_TRUE(w.status().contains("no such file.usi")) << w.status().toStdString();

    w.prompt.addOpenFile("");
    w.click("Anthropometrics");
    EXPECT_EQ(w.status(), "No anthropometric model loaded: no file was chosen.");
}

TEST(WindowExport, SecondExportListsEveryDisabilityOnce)
{
    QTemporaryDir tmp;
    Window w;
    w.choose(1, "Glaucoma");
    w.choose(2, "Presbycusis 70");
    w.choose(3, "Mild Cognitive Impairment");
    w.click("Initialize");
    for (const char* name : {"/first", "/second"}) {
        w.prompt.addSaveFile(tmp.path() + name);
        w.prompt.addAnswer(GeneratorPrompt::No);  // no anthropometric model
        w.click("Export");
        ASSERT_EQ(w.status(), "Virtual User Model Exported!");
    }
    const QString first = readAll(tmp.path() + "/first.usi");
    const QString second = readAll(tmp.path() + "/second.usi");
    for (const char* d : {"Glaucoma", "Presbycusis 70", "Mild Cognitive Impairment"}) {
        const QString tag = QStringLiteral("<disability name=\"%1\"").arg(d);
        EXPECT_EQ(first.count(tag), 1) << d;
        EXPECT_EQ(second.count(tag), 1) << d;
    }
}

TEST(WindowPercentage, NoteExplainsTheJointShare)
{
    Window w;
    // Before Initialize the number of parameters is not known yet.
    EXPECT_TRUE(w.note().contains("75 %")) << w.note().toStdString();
    EXPECT_TRUE(w.note().contains("^(1/N)")) << w.note().toStdString();

    w.choose(0, "Stroke");
    w.click("Initialize");
    const int n = static_cast<int>(w.window.workflow().enabledNames(VUM_MOTOR).size());
    ASSERT_GT(n, 10);
    // The level each parameter is generated at, worked out here.
    const QString level = QString::number(100.0 * std::exp(std::log(0.75) / n), 'f', 1) + " %";
    EXPECT_TRUE(w.note().contains(level)) << w.note().toStdString() << " / " << level.toStdString();
    EXPECT_TRUE(w.note().contains(QString::number(n) + " parameters"));

    w.window.findChild<QSpinBox*>()->setValue(50);
    const QString half = QString::number(100.0 * std::exp(std::log(0.5) / n), 'f', 1) + " %";
    EXPECT_TRUE(w.note().contains(half)) << w.note().toStdString();
}

TEST(WindowPercentage, ExplanationFiguresForFortyParameters)
{
    // 0.75^(1/40) = exp(ln 0.75 / 40) = exp(-0.0071921) = 0.99283
    const QString text = VUMGeneratorEngine::explainPercentage(0.75, 40);
    EXPECT_TRUE(text.contains("99.3 %")) << text.toStdString();
    EXPECT_TRUE(text.contains("40 parameters"));
    std::ostringstream help;
    BatchRunner::printHelp(help);
    EXPECT_NE(help.str().find("0.75^(1/N)"), std::string::npos);
    EXPECT_NE(help.str().find("99.3 %"), std::string::npos);
}
