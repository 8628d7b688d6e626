#pragma once

// A motor (or vision) generator dialog over a throw-away parameter file of
// uniform distributions, processed for a chosen share, with its questions
// answered by a script.
#include <QCheckBox>
#include <QMetaObject>
#include <QPushButton>
#include <QSlider>
#include <QStandardItemModel>
#include <QTreeView>

#include <string>
#include <vector>

#include "DataPlotter.h"
#include "EngineTestAccess.h"
#include "ScriptedGeneratorPrompt.h"
#include "VUMGenerator.h"

namespace dialogtest {

// Every parameter uniform on [10, 20]: the cumulative curve is the running
// sum (i + 1) / 500 at x = 10 + 0.02 i, so a decreasing parameter (the
// default) at share p has the value 10 + 10 (1 - p) - 0.02 (for levels
// between 0.002 and 1).
inline double uniformValue(double p)
{
    return 10.0 + 10.0 * (1.0 - p) - 0.02;
}

struct DialogSetup {
    enginetest::ScratchDirectory dir;
    ScriptedGeneratorPrompt prompt;
    VUMGenerator gen;

    DialogSetup(const std::vector<std::string>& names, double p, int processingType = 1)
    {
        std::string ini;
        for (const std::string& n : names) ini += "[" + n + "]\nt=Parametric\ni=Uniform\t0\t10\t20\n";
        dir.writeParameters("Test", ini);
        gen.setPrompt(&prompt);
        gen.setDisability("Test");
        std::vector<PARAMETER_STATUS> list;
        for (const std::string& n : names) {
            PARAMETER_STATUS s;
            s.name = n;
            s.active = true;
            list.push_back(s);
        }
        gen.setParametersList(list);
        gen.setUserPercentage(p);
        gen.setProcessingType(processingType);
        processed = gen.startDataProcessing();
        gen.setData();
    }

    QTreeView* view() { return gen.findChild<QTreeView*>(); }
    QStandardItemModel* model() { return qobject_cast<QStandardItemModel*>(view()->model()); }
    QSlider* slider() { return gen.findChild<QSlider*>(); }
    QCheckBox* check(const QString& text)
    {
        for (QCheckBox* c : gen.findChildren<QCheckBox*>())
            if (c->text() == text) return c;
        return nullptr;
    }
    QPushButton* button(const QString& text)
    {
        for (QPushButton* b : gen.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        return nullptr;
    }
    DataPlotter* plotter() { return gen.findChild<DataPlotter*>(); }

    // Clicks the row whose name column reads text.
    bool selectRow(const QString& text)
    {
        QStandardItemModel* m = model();
        for (int row = 0; row < m->rowCount(); ++row) {
            if (m->item(row, 0)->text() == text) {
                view()->setCurrentIndex(m->index(row, 0));
                return QMetaObject::invokeMethod(&gen, "parameterSelected");
            }
        }
        return false;
    }
    int index(const std::string& name) { return enginetest::indexOf(gen, name); }
    PARAMETER_INFO info(const std::string& name) { return gen.parameterAt(index(name)); }
    std::vector<PARAMETER_INFO>& parameters() { return VUMGeneratorEngineTestAccess::parameters(gen); }
    int viewedPlots()
    {
        int n = 0;
        for (int i = 0; i < gen.parameterCount(); ++i) n += gen.parameterAt(i).plot ? 1 : 0;
        return n;
    }

    int processed = 0;
};

}  // namespace dialogtest
