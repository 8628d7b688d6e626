/*
 * A dock that edits one attached gesture camera: which of its gestures is shown, its relative
 * pose, field of view and clipping, and its interaction box. Attach copies the camera's values as
 * the reset point and fills the widgets. From then on, each spin box and checkbox change writes
 * straight back to the camera through UpdateGraphics or a visibility slot, and m_ready stops the
 * panel's own fills from writing half-set values back. Before acting, cameraAlive checks that the
 * camera still belongs to the scene and detaches the panel if it does not. The test button starts
 * a gesture and a watcher tied to the viewer's gesture-test flag.
 */
#include "VirtualGesturePanel.h"

#include "GestureTest.h"
#include "MainWindow.h"
#include "Viewer.h"
#include "ViewerDialogs.h"
#include "VirtualGestureReportWindow.h"

#include "HumanModel.h"
#include "SceneModel.h"
#include "Simulation.h"
#include "VirtualCamera.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <utility>

using SimMath::Vec3;

namespace {
// Every range used here contains 0, so a new box starts at 0 just like a cleared one. A width of 0
// leaves the width to the layout.
QDoubleSpinBox* spin(QWidget* parent, int decimals, double step, double lo, double hi, int width = 0)
{
    QDoubleSpinBox* s = new QDoubleSpinBox(parent);
    s->setDecimals(decimals);
    s->setSingleStep(step);
    s->setRange(lo, hi);
    s->setValue(0.0);
    if (width > 0) s->setFixedWidth(width);
    return s;
}

// A label and a row of widgets on one grid line.
void addRow(QGridLayout* grid, int row, const QString& label, std::initializer_list<QWidget*> widgets)
{
    grid->addWidget(new QLabel(label), row, 0);
    QHBoxLayout* line = new QHBoxLayout;
    for (QWidget* w : widgets) line->addWidget(w);
    // The stretch keeps the widgets packed at the left of the cell.
    line->addStretch(1);
    grid->addLayout(line, row, 1);
}
}  // namespace

VirtualGesturePanel::VirtualGesturePanel(QWidget* parent)
    : ViewerDock(tr("Gestures"), parent), m_mainWindow(qobject_cast<MainWindow*>(parent))
{
    setObjectName("VirtualGesturePanel");
    m_contents = new QWidget(this);
    QVBoxLayout* top = new QVBoxLayout(m_contents);

    QGroupBox* gestures = new QGroupBox(tr("Hand Gestures"), m_contents);
    QGridLayout* g = new QGridLayout(gestures);
    m_comboGesture = new QComboBox(gestures);
    g->addWidget(new QLabel(tr("Select Hand Gesture:")), 0, 0);
    g->addWidget(m_comboGesture, 0, 1);
    m_chkShowGesture = new QCheckBox(tr("Show Gesture Graphics"), gestures);
    m_chkShowGesture->setChecked(true);
    g->addWidget(m_chkShowGesture, 1, 0, 1, 2);
    m_btnTest = new QPushButton(tr("Test Gesture"), gestures);
    m_btnReport = new QPushButton(tr("Show Report"), gestures);
    QHBoxLayout* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnTest);
    buttons->addWidget(m_btnReport);
    g->addLayout(buttons, 2, 0, 1, 2);
    top->addWidget(gestures);

    QGroupBox* camera = new QGroupBox(tr("Camera Properties"), m_contents);
    QGridLayout* c = new QGridLayout(camera);
    for (int i = 0; i < 3; ++i) m_camPos[i] = spin(camera, 3, 0.01, -100.0, 100.0);
    // The middle angle is limited to ±90 degrees and the other two to ±180. An angle outside its
    // range is clamped by the box when Refresh shows it.
    for (int i = 0; i < 3; ++i) m_camOri[i] = i == 1 ? spin(camera, 0, 1.0, -90.0, 90.0) : spin(camera, 0, 1.0, -180.0, 180.0);
    // Field of view is shown in degrees from 0 to 180, and clip distances in metres from 0 to 10.
    for (int i = 0; i < 2; ++i) m_fov[i] = spin(camera, 0, 1.0, 0.0, 180.0, 60);
    for (int i = 0; i < 2; ++i) m_clip[i] = spin(camera, 3, 0.01, 0.0, 10.0, 70);
    addRow(c, 0, tr("Position (meters):"), {m_camPos[0], m_camPos[1], m_camPos[2]});
    addRow(c, 1, tr("Orientation (degrees):"), {m_camOri[0], m_camOri[1], m_camOri[2]});
    addRow(c, 2, tr("Horizontal (degrees):"), {m_fov[0]});
    addRow(c, 3, tr("Vertical (degrees):"), {m_fov[1]});
    addRow(c, 4, tr("Near (meters):"), {m_clip[0]});
    addRow(c, 5, tr("Far (meters):"), {m_clip[1]});
    m_chkClipRelative = new QCheckBox(tr("Clipping relative to camera axis"), camera);
    m_chkShowCamera = new QCheckBox(tr("Show Camera Graphics"), camera);
    m_chkShowCamera->setChecked(true);
    m_btnResetCamera = new QPushButton(tr("Reset Camera"), camera);
    c->addWidget(m_chkClipRelative, 6, 0, 1, 2);
    c->addWidget(m_chkShowCamera, 7, 0, 1, 2);
    c->addWidget(m_btnResetCamera, 8, 0, 1, 2);
    top->addWidget(camera);

    QGroupBox* box = new QGroupBox(tr("Interaction Space"), m_contents);
    QGridLayout* b = new QGridLayout(box);
    for (int i = 0; i < 3; ++i) m_boxPos[i] = spin(box, 3, 0.01, -100.0, 100.0);
    for (int i = 0; i < 3; ++i) m_boxSize[i] = spin(box, 3, 0.01, -100.0, 100.0);
    addRow(b, 0, tr("Position (meters):"), {m_boxPos[0], m_boxPos[1], m_boxPos[2]});
    addRow(b, 1, tr("Size (meters):"), {m_boxSize[0], m_boxSize[1], m_boxSize[2]});
    m_chkShowBox = new QCheckBox(tr("Show Interaction Box Graphics"), box);
    m_chkShowBox->setChecked(true);
    m_btnResetBox = new QPushButton(tr("Reset Interaction Space"), box);
    b->addWidget(m_chkShowBox, 2, 0, 1, 2);
    b->addWidget(m_btnResetBox, 3, 0, 1, 2);
    top->addWidget(box);
    top->addStretch(1);
    setWidget(m_contents);

    connect(m_btnResetCamera, &QPushButton::clicked, this, &VirtualGesturePanel::ResetCamera);
    connect(m_btnResetBox, &QPushButton::clicked, this, &VirtualGesturePanel::ResetInteractionSpace);
    // The cast picks the double overload of valueChanged, which the pointer-to-member connect
    // needs.
    const auto changed = static_cast<void (QDoubleSpinBox::*)(double)>(&QDoubleSpinBox::valueChanged);
    for (QDoubleSpinBox* s : {m_camPos[0], m_camPos[1], m_camPos[2], m_camOri[0], m_camOri[1], m_camOri[2], m_fov[0],
                              m_fov[1], m_clip[0], m_clip[1], m_boxPos[0], m_boxPos[1], m_boxPos[2], m_boxSize[0],
                              m_boxSize[1], m_boxSize[2]})
        connect(s, changed, this, &VirtualGesturePanel::UpdateGraphics);
    connect(m_chkClipRelative, &QCheckBox::toggled, this, &VirtualGesturePanel::UpdateGraphics);
    connect(m_chkShowGesture, &QCheckBox::toggled, this, &VirtualGesturePanel::slot_setVisibleGesture);
    connect(m_chkShowCamera, &QCheckBox::toggled, this, &VirtualGesturePanel::slot_setVisibleCamera);
    connect(m_chkShowBox, &QCheckBox::toggled, this, &VirtualGesturePanel::slot_setVisibleInteraction);
    // Clearing and refilling the combo also emits this signal. slot_selectGesture returns early
    // then, because Attach has already set m_camera to null.
    connect(m_comboGesture, static_cast<void (QComboBox::*)(int)>(&QComboBox::currentIndexChanged), this,
            &VirtualGesturePanel::slot_selectGesture);
    connect(m_btnTest, &QPushButton::clicked, this, &VirtualGesturePanel::slot_onPressTestGesture);
    connect(m_btnReport, &QPushButton::clicked, this, &VirtualGesturePanel::slot_onShowGestureReport);
    // The panel starts detached, with cleared fields and disabled contents, until a camera is
    // attached.
    Attach(nullptr);
}

VirtualGesturePanel::~VirtualGesturePanel()
{
    // The watcher clears a flag of the viewer: it must not outlive the panel.
    m_watcher.Stop();
}

Viewer* VirtualGesturePanel::viewer() const { return m_mainWindow ? m_mainWindow->GetViewer() : nullptr; }

// With no simulation, a set camera counts as alive. With a simulation, the camera must still be
// one of the scene's gesture cameras.
bool VirtualGesturePanel::cameraAlive()
{
    if (!m_camera) return false;
    Simulation* sim = viewer() ? viewer()->GetSimulation() : nullptr;
    if (!sim) return true;   // a panel of its own, not over a simulation
    const SceneModel* scene = sim->GetSceneModel();
    for (int i = 0; scene && i < scene->GetNumGestureCameras(); ++i)
        if (scene->GetGestureCamera(i) == m_camera) return true;
    // Detaching clears and disables the panel, so a camera removed with its scene is never called
    // again from here.
    Attach(nullptr);
    return false;
}

void VirtualGesturePanel::SetContentsEnabled(bool on) { m_contents->setEnabled(on); }

bool VirtualGesturePanel::IsContentsEnabled() const { return m_contents->isEnabled(); }

void VirtualGesturePanel::clearFields()
{
    // While m_ready is false, valueChanged and toggled calls into UpdateGraphics return without
    // touching a camera.
    m_ready = false;
    for (int i = 0; i < 3; ++i) {
        m_camPos[i]->setValue(0.0);
        m_camOri[i]->setValue(0.0);
        m_boxPos[i]->setValue(0.0);
        m_boxSize[i]->setValue(0.0);
    }
    for (int i = 0; i < 2; ++i) {
        m_fov[i]->setValue(0.0);
        m_clip[i]->setValue(0.0);
    }
    m_chkClipRelative->setChecked(false);
    // The gesture switch is left as it is here; Attach sets it from the camera.
    m_chkShowCamera->setChecked(true);
    m_chkShowBox->setChecked(true);
    m_ready = true;
}

void VirtualGesturePanel::Attach(GestureRecognition::VirtualCamera* camera)
{
    m_camera = nullptr;   // no camera calls while the combo and boxes change
    // The combo is cleared for a null camera too, so a detached panel lists no gestures.
    m_comboGesture->clear();
    if (!camera) {
        clearFields();
        m_comboGesture->setEnabled(false);
        SetContentsEnabled(false);
        return;
    }
    for (int i = 0; i < camera->GetNumGestures(); ++i)
        m_comboGesture->addItem(QString::fromStdString(camera->GetGesture(i)->GetName()));
    m_comboGesture->setEnabled(camera->GetNumGestures() > 0);
    // These copies are the reset point that ResetCamera and ResetInteractionSpace restore. Field
    // of view is kept in the camera's own units, which Refresh converts to degrees.
    m_attachFov[0] = camera->GetFOV(0);
    m_attachFov[1] = camera->GetFOV(1);
    m_attachClip[0] = camera->GetClip(0);
    m_attachClip[1] = camera->GetClip(1);
    m_attachClipRelative = camera->GetClipRelativeToCameraAxis();
    m_attachPos = camera->GetPosRel();
    camera->GetQuatRel(m_attachQuat);
    m_attachBoxPos = camera->GetInteractionSpacePos();
    m_attachBoxSize = camera->GetInteractionSpaceSize();
    // The switches show what the camera draws (a new camera draws everything).
    for (const auto& c : {std::make_pair(m_chkShowGesture, camera->GetGesturesVisible()),
                          std::make_pair(m_chkShowCamera, camera->GetCameraVisible()),
                          std::make_pair(m_chkShowBox, camera->GetInteractionVisible())}) {
        // The blocker suppresses toggled, so the visibility slots do not run while the switches
        // take the camera's state.
        const QSignalBlocker quiet(c.first);
        c.first->setChecked(c.second);
    }
    // m_camera is set only after the combo and switches are filled. Refresh then fills the value
    // boxes with m_ready guarding each change.
    m_camera = camera;
    Refresh();
    SetContentsEnabled(true);
    m_camera->Repaint();
}

void VirtualGesturePanel::Refresh()
{
    if (!m_camera) return;
    // Each setValue below emits valueChanged into UpdateGraphics. With m_ready false those calls
    // return, instead of writing a mix of old and new fields to the camera.
    m_ready = false;
    const Vec3 p = m_camera->GetPosRel();
    m_camPos[0]->setValue(p.x);
    m_camPos[1]->setValue(p.y);
    m_camPos[2]->setValue(p.z);
    double q[4], e[3];
    m_camera->GetQuatRel(q);
    // The relative quaternion is shown as three Euler angles in degrees. UpdateGraphics converts
    // them back, so any edit passes the orientation through Euler angles.
    SimMath::ConvertQuaternionToEuler(q, e);
    for (int i = 0; i < 3; ++i) m_camOri[i]->setValue(SimMath::ToDeg(e[i]));
    for (int i = 0; i < 2; ++i) {
        m_fov[i]->setValue(SimMath::ToDeg(m_camera->GetFOV(i)));
        m_clip[i]->setValue(m_camera->GetClip(i));
    }
    m_chkClipRelative->setChecked(m_camera->GetClipRelativeToCameraAxis());
    const Vec3 bp = m_camera->GetInteractionSpacePos(), bs = m_camera->GetInteractionSpaceSize();
    const double bpv[3] = {bp.x, bp.y, bp.z}, bsv[3] = {bs.x, bs.y, bs.z};
    for (int i = 0; i < 3; ++i) {
        m_boxPos[i]->setValue(bpv[i]);
        m_boxSize[i]->setValue(bsv[i]);
    }
    m_ready = true;
}

// Restores the pose, field of view and clipping copied at Attach, then shows them. The visibility
// switches and the selected gesture are left unchanged.
void VirtualGesturePanel::ResetCamera()
{
    if (!cameraAlive()) return;
    m_camera->SetFOV(0, m_attachFov[0]);
    m_camera->SetFOV(1, m_attachFov[1]);
    m_camera->SetClip(0, m_attachClip[0]);
    m_camera->SetClip(1, m_attachClip[1]);
    m_camera->SetClipRelativeToCameraAxis(m_attachClipRelative);
    m_camera->SetPosRel(m_attachPos.x, m_attachPos.y, m_attachPos.z);
    m_camera->SetQuatRel(m_attachQuat);
    Refresh();
    m_camera->Repaint();
}

// Restores only the interaction box copied at Attach; the camera pose is left as it is.
void VirtualGesturePanel::ResetInteractionSpace()
{
    if (!cameraAlive()) return;
    m_camera->SetInteractionSpacePos(m_attachBoxPos);
    m_camera->SetInteractionSpaceSize(m_attachBoxSize);
    Refresh();
    m_camera->Repaint();
}

void VirtualGesturePanel::UpdateGraphics()
{
    // The m_ready test comes first, so fills during Refresh or clearFields never reach cameraAlive
    // or the camera.
    if (!m_ready || !cameraAlive()) return;
    m_camera->SetPosRel(m_camPos[0]->value(), m_camPos[1]->value(), m_camPos[2]->value());
    // The boxes hold degrees, while the Euler-to-quaternion conversion and SetFOV take radians.
    const double e[3] = {SimMath::ToRad(m_camOri[0]->value()), SimMath::ToRad(m_camOri[1]->value()),
                         SimMath::ToRad(m_camOri[2]->value())};
    double q[4];
    SimMath::ConvertEulerToQuaternion(e, q);
    m_camera->SetQuatRel(q);
    m_camera->SetFOV(0, SimMath::ToRad(m_fov[0]->value()));
    m_camera->SetFOV(1, SimMath::ToRad(m_fov[1]->value()));
    m_camera->SetClip(0, m_clip[0]->value());
    m_camera->SetClip(1, m_clip[1]->value());
    m_camera->SetClipRelativeToCameraAxis(m_chkClipRelative->isChecked());
    m_camera->SetInteractionSpacePos(Vec3(m_boxPos[0]->value(), m_boxPos[1]->value(), m_boxPos[2]->value()));
    m_camera->SetInteractionSpaceSize(Vec3(m_boxSize[0]->value(), m_boxSize[1]->value(), m_boxSize[2]->value()));
    m_camera->Repaint();
}

void VirtualGesturePanel::slot_setVisibleGesture(bool on)
{
    if (cameraAlive()) m_camera->SetGesturesVisible(on);
}

void VirtualGesturePanel::slot_setVisibleCamera(bool on)
{
    if (cameraAlive()) m_camera->SetCameraVisible(on);
}

void VirtualGesturePanel::slot_setVisibleInteraction(bool on)
{
    if (cameraAlive()) m_camera->SetInteractionVisible(on);
}

void VirtualGesturePanel::slot_selectGesture(int index)
{
    if (!cameraAlive()) return;
    // Shows only the gesture at the given index. An index of -1, as for an empty combo, hides them
    // all.
    for (int i = 0; i < m_camera->GetNumGestures(); ++i) m_camera->GetGesture(i)->SetVisible(i == index);
}

void VirtualGesturePanel::slot_onPressTestGesture()
{
    Viewer* v = viewer();
    Simulation* sim = v ? v->GetSimulation() : nullptr;
    // Nothing happens unless GestureTest::CanStart accepts the simulation; sim is only used after
    // that check.
    if (!GestureTest::CanStart(sim)) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int started = GestureTest::ExecuteGesture(sim->GetTaskManager(), m_comboGesture->currentText().toStdString());
    QApplication::restoreOverrideCursor();
    // A result of 0 leaves the viewer's flag clear and starts no watcher.
    if (started == 0) return;
    v->SetGestureTest(true);
    // The flag is raised before the watcher starts. The watcher is given the human's free flag and
    // the viewer's flag; by the viewer's own description, it clears that flag.
    m_watcher.Start(sim->GetHumanModel()->GetFreeFlag(), v->GetGestureTestFlag());
}

void VirtualGesturePanel::slot_onShowGestureReport()
{
    Viewer* v = viewer();
    Simulation* sim = v ? v->GetSimulation() : nullptr;
    HumanModel* human = sim ? sim->GetHumanModel() : nullptr;
    // A report needs a loaded human and a camera still in the scene.
    if (!human || !cameraAlive()) return;
    // A modal window on the stack, parented to the main window when there is one and otherwise to
    // the panel, with the panel's report folder.
    VirtualGestureReportWindow window(m_camera, human->GetMotionManager(), m_comboGesture->currentText(),
                                      m_mainWindow ? static_cast<QWidget*>(m_mainWindow) : this, m_reportFolder);
    // Run through the viewer's dialog interface so that tests can end it. v is non-null here
    // because human came from its simulation.
    v->GetDialogs()->exec(&window);
}
