#pragma once

// The drawing inside the compensation dialog: the task graph of the dialog's
// current model, scaled to fit, and the interface legend at the right.
#include "TaskGraphLayout.h"
#include "modalitykit_global.h"

#include <QRectF>
#include <QWidget>

class GuiModalityCompensationDialog;
class MTask;

class MODALITYKIT_EXPORT TaskGraphView : public QWidget {
    Q_OBJECT
public:
    TaskGraphView(const GuiModalityCompensationDialog* dialog, QWidget* parent = nullptr);

    // Recomputes the layout after the dialog's model changed.
    void ModelChanged();
    const TaskGraphLayout::Result& GetLayout() const { return m_layout; }
    // Where task 'i' is drawn, in widget coordinates (empty when none).
    QRectF TaskRect(int i) const;
    // Where the legend swatch of interface 'i' (interfaces file order) is drawn.
    QRectF InterfaceSwatchRect(int i) const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    // "speech · speech recognition": modality and interface of a task.
    static QString detailText(const MTask& t);
    QRectF graphArea() const;
    double scale() const;
    // The layout's width plus room for loop arcs.
    double drawingWidth() const;
    QPointF origin() const;
    double legendWidth() const;

    const GuiModalityCompensationDialog* m_dialog;
    TaskGraphLayout::Result m_layout;
};
