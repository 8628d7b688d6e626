#include "TaskGraphView.h"

#include "GuiModalityCompensationDialog.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const double kLegendWidth = 300.0;
const double kSwatch = 16.0;
const double kLegendRow = 24.0;
const double kMaxScale = 1.25;
const double kBoxPadding = 6.0;
const double kChip = 12.0;
// Room right of the boxes for the dashed arcs of retry loops.
const double kLoopMargin = 56.0;

QColor toQColor(const GuiModalityCompensationDialog::Color& c) { return QColor(c.r, c.g, c.b); }

// Dark text on light fills, white on dark ones (ITU-R BT.601 luma).
QColor textOn(const QColor& fill)
{
    const double luma = 0.299 * fill.red() + 0.587 * fill.green() + 0.114 * fill.blue();
    return luma < 128.0 ? Qt::white : Qt::black;
}

void arrowHead(QPainter& p, const QPointF& tip, const QPointF& from, double size)
{
    const QPointF d = tip - from;
    const double len = std::hypot(d.x(), d.y());
    if (len < 1e-9) return;
    const QPointF u = d / len, n(-u.y(), u.x());
    QPolygonF head;
    head << tip << tip - u * size + n * size * 0.5 << tip - u * size - n * size * 0.5;
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
}

}  // namespace

QString TaskGraphView::detailText(const MTask& t)
{
    QString detail = QString::fromStdString(MTask::ConvertModalityToStr(t.GetModality()));
    if (!t.GetInterfaceName().empty()) detail += QString(" \u00b7 ") + QString::fromStdString(t.GetInterfaceName());
    return detail;
}

TaskGraphView::TaskGraphView(const GuiModalityCompensationDialog* dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog)
{
    setAutoFillBackground(false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TaskGraphView::ModelChanged()
{
    const MInteractionModel* m = m_dialog->GetCurrentModel();
    // Boxes as wide as the longest name or detail line needs, within reason.
    TaskGraphLayout::Settings settings;
    if (m) {
        QFont bold = font();
        bold.setBold(true);
        const QFontMetricsF names(bold), details(font());
        double widest = 0;
        for (int i = 0; i < m->GetNumTasks(); ++i) {
            const MTask* t = m->GetTask(i);
            widest = std::max(widest, names.horizontalAdvance(QString::fromStdString(t->GetName())));
            widest = std::max(widest, details.horizontalAdvance(detailText(*t)) * 0.9);
        }
        settings.boxWidth = std::max(150.0, std::min(320.0, widest + 2 * kBoxPadding + kChip + 8));
    }
    m_layout = m ? TaskGraphLayout::Compute(m->GetNumTasks(), m->GetTransitions(), settings) : TaskGraphLayout::Result();
    updateGeometry();
    update();
}

QSize TaskGraphView::sizeHint() const
{
    return QSize(static_cast<int>(drawingWidth() + kLegendWidth) + 20, static_cast<int>(std::max(m_layout.height, 400.0)) + 10);
}

QSize TaskGraphView::minimumSizeHint() const { return QSize(480, 320); }

double TaskGraphView::legendWidth() const { return std::min(kLegendWidth, width() * 0.4); }

QRectF TaskGraphView::graphArea() const
{
    return QRectF(0, 0, std::max(1.0, width() - legendWidth()), std::max(1, height()));
}

double TaskGraphView::drawingWidth() const
{
    for (const TaskGraphLayout::Edge& e : m_layout.edges)
        if (e.loop) return m_layout.width + kLoopMargin;
    return m_layout.width;
}

double TaskGraphView::scale() const
{
    if (m_layout.width <= 0 || m_layout.height <= 0) return 1.0;
    const QRectF a = graphArea();
    return std::min(kMaxScale, std::min(a.width() / drawingWidth(), a.height() / m_layout.height));
}

QPointF TaskGraphView::origin() const
{
    const QRectF a = graphArea();
    const double s = scale();
    return QPointF(a.left() + (a.width() - drawingWidth() * s) / 2.0, a.top() + (a.height() - m_layout.height * s) / 2.0);
}

QRectF TaskGraphView::TaskRect(int i) const
{
    if (i < 0 || i >= static_cast<int>(m_layout.boxes.size())) return QRectF();
    const TaskGraphLayout::Box& b = m_layout.boxes[static_cast<size_t>(i)];
    const double s = scale();
    const QPointF o = origin();
    return QRectF(o.x() + b.x * s, o.y() + b.y * s, b.w * s, b.h * s);
}

QRectF TaskGraphView::InterfaceSwatchRect(int i) const
{
    const double left = width() - legendWidth() + 12.0;
    return QRectF(left, 40.0 + i * kLegendRow, kSwatch, kSwatch);
}

void TaskGraphView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Qt::white);
    const MInteractionModel* model = m_dialog->GetCurrentModel();
    const QFont base = font();
    QFont bold = base;
    bold.setBold(true);

    // Transitions under the boxes; those of the sequence being tried heavier.
    if (model) {
        const std::vector<int>& seq = m_dialog->GetCurrentSequence();
        auto onSequence = [&seq](int a, int b) {
            for (size_t k = 1; k < seq.size(); ++k)
                if (seq[k - 1] == a && seq[k] == b) return true;
            return false;
        };
        const double s = scale();
        for (const TaskGraphLayout::Edge& e : m_layout.edges) {
            const QRectF from = TaskRect(e.from), to = TaskRect(e.to);
            const bool heavy = onSequence(e.from, e.to);
            QPen pen(heavy ? QColor(20, 20, 20) : QColor(110, 110, 110), heavy ? 3.0 : 1.6);
            QPainterPath path;
            QPointF tip, before;
            if (e.loop) {
                // Back up the right-hand side, dashed: a retry, not a way forward.
                pen.setStyle(Qt::DashLine);
                const QPointF a(from.right(), from.center().y()), b(to.right(), to.center().y());
                const double bulge = (kLoopMargin - 10.0) * s;
                const QPointF c1(std::max(a.x(), b.x()) + bulge, a.y()), c2(std::max(a.x(), b.x()) + bulge, b.y());
                path.moveTo(a);
                path.cubicTo(c1, c2, b);
                tip = b;
                before = c2;
            } else {
                const QPointF a(from.center().x(), from.bottom());
                QPointF b(to.center().x(), to.top());
                path.moveTo(a);
                const int span = m_layout.boxes[static_cast<size_t>(e.to)].layer - m_layout.boxes[static_cast<size_t>(e.from)].layer;
                if (span <= 1) {
                    path.lineTo(b);
                    before = a;
                } else {
                    // Down beside the layers in between, on the side the arrow starts
                    // from, so it crosses none of their boxes; then into the target's near half.
                    const bool left = a.x() <= b.x();
                    double x = a.x();
                    for (size_t k = 0; k < m_layout.boxes.size(); ++k) {
                        const int l = m_layout.boxes[k].layer;
                        if (l <= m_layout.boxes[static_cast<size_t>(e.from)].layer || l >= m_layout.boxes[static_cast<size_t>(e.to)].layer)
                            continue;
                        const QRectF other = TaskRect(static_cast<int>(k));
                        if (other.right() < x - 1 || other.left() > x + 1) continue;
                        x = left ? std::min(x, other.left() - 12 * s) : std::max(x, other.right() + 12 * s);
                    }
                    const double gap = (to.top() - from.bottom()) / (span * 2.0 + 1.0);
                    b.setX(to.center().x() + (left ? -1 : 1) * to.width() / 4.0);
                    const QPointF p1(x, from.bottom() + gap), p2(x, to.top() - gap);
                    path.quadTo(QPointF(a.x(), p1.y()), p1);
                    path.lineTo(p2);
                    path.quadTo(QPointF(b.x(), p2.y()), b);
                    before = QPointF(b.x(), p2.y());
                }
                tip = b;
            }
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
            p.setPen(QPen(pen.color(), 1.0));
            arrowHead(p, tip, before, std::max(7.0, 11.0 * s));
        }

        // Tasks: fill in the walk's colour, name, modality and the interface chip.
        for (int i = 0; i < model->GetNumTasks(); ++i) {
            const MTask* t = model->GetTask(i);
            const QRectF r = TaskRect(i);
            const QColor fill = toQColor(m_dialog->GetTaskColor(t));
            p.setPen(QPen(QColor(60, 60, 60), i == 0 ? 2.5 : 1.5));
            p.setBrush(fill);
            p.drawRoundedRect(r, 6 * s, 6 * s);
            const QColor ink = textOn(fill);
            QFont nameFont = bold;
            nameFont.setPointSizeF(std::max(6.0, base.pointSizeF() * std::min(1.0, s)));
            QFont smallFont = base;
            smallFont.setPointSizeF(std::max(5.5, base.pointSizeF() * 0.9 * std::min(1.0, s)));
            const double chip = t->GetInterfaceName().empty() ? 0.0 : kChip * s;
            const QRectF text = r.adjusted(kBoxPadding * s, 3 * s, -(kBoxPadding * s + chip), -3 * s);
            p.setPen(ink);
            p.setFont(nameFont);
            p.drawText(QRectF(text.left(), text.top(), text.width(), text.height() * 0.55), Qt::AlignHCenter | Qt::AlignBottom,
                       QFontMetricsF(nameFont).elidedText(QString::fromStdString(t->GetName()), Qt::ElideRight, text.width()));
            const QString detail = detailText(*t);
            p.setFont(smallFont);
            p.drawText(QRectF(text.left(), text.top() + text.height() * 0.55, text.width(), text.height() * 0.45),
                       Qt::AlignHCenter | Qt::AlignTop, QFontMetricsF(smallFont).elidedText(detail, Qt::ElideRight, text.width()));
            if (chip > 0) {
                p.setPen(QPen(QColor(60, 60, 60), 1.0));
                p.setBrush(toQColor(m_dialog->GetInterfaceColor(t->GetInterfaceName())));
                p.drawEllipse(QRectF(r.right() - chip - 5 * s, r.top() + 5 * s, chip, chip));
            }
        }
    } else {
        p.setPen(Qt::darkGray);
        p.drawText(graphArea(), Qt::AlignCenter, tr("No interaction model"));
    }

    // Legend: the interfaces in their current colours, then what the task colours mean.
    const double left = width() - legendWidth();
    p.setPen(QColor(200, 200, 200));
    p.drawLine(QPointF(left, 8), QPointF(left, height() - 8));
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRectF(left + 12, 10, legendWidth() - 16, 22), Qt::AlignLeft | Qt::AlignVCenter, tr("Interfaces"));
    p.setFont(base);
    const QFontMetricsF fm(base);
    const MInterfaceManager* interfaces = m_dialog->GetInterfaceManager();
    int row = 0;
    if (interfaces) {
        for (const MInterfaceManager::Interface& i : interfaces->GetInterfaces()) {
            const QRectF sw = InterfaceSwatchRect(row);
            p.setPen(QPen(QColor(60, 60, 60), 1.0));
            p.setBrush(toQColor(m_dialog->GetInterfaceColor(i.name)));
            p.drawRect(sw);
            p.setPen(Qt::black);
            const QString label = QString::fromStdString(i.name) + " (" + QString::fromStdString(MTask::ConvertModalityToStr(i.modality)) + ")";
            const QRectF textRect(sw.right() + 8, sw.top() - 3, legendWidth() - kSwatch - 28, kSwatch + 6);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(label, Qt::ElideRight, textRect.width()));
            ++row;
        }
    }
    if (row == 0) {
        p.setPen(Qt::darkGray);
        p.drawText(QRectF(left + 12, 40, legendWidth() - 16, 20), Qt::AlignLeft | Qt::AlignVCenter, tr("none"));
        row = 1;
    }
    double y = 40.0 + row * kLegendRow + 18.0;
    p.setFont(bold);
    p.setPen(Qt::black);
    p.drawText(QRectF(left + 12, y, legendWidth() - 16, 22), Qt::AlignLeft | Qt::AlignVCenter, tr("Tasks"));
    p.setFont(base);
    y += 30.0;
    const struct {
        QColor c;
        const char* text;
    } key[] = {{QColor(255, 255, 255), QT_TR_NOOP("not tried yet")},
               {QColor(255, 127, 0), QT_TR_NOOP("being tried")},
               {QColor(0, 220, 0), QT_TR_NOOP("performed")},
               {QColor(200, 0, 0), QT_TR_NOOP("needs the missing modality")}};
    for (const auto& k : key) {
        const QRectF sw(left + 12, y, kSwatch, kSwatch);
        p.setPen(QPen(QColor(60, 60, 60), 1.0));
        p.setBrush(k.c);
        p.drawRoundedRect(sw, 3, 3);
        p.setPen(Qt::black);
        p.drawText(QRectF(sw.right() + 8, y - 3, legendWidth() - kSwatch - 28, kSwatch + 6), Qt::AlignLeft | Qt::AlignVCenter, tr(k.text));
        y += kLegendRow;
    }
}
