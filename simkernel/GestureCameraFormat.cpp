#include "GestureCameraFormat.h"

#include "SimMath.h"
#include "VirtualCamera.h"
#include "XmlText.h"

#include <QXmlStreamWriter>

#include <cmath>
#include <sstream>

using GestureRecognition::VirtualCamera;
using GestureRecognition::VirtualGesture;
using SimMath::Vec3;

namespace {
// Exactly 'n' numbers separated by blanks.
bool numbers(const XmlTree::Element& e, const std::string& key, int n, double* out)
{
    std::istringstream in(e.attr(key));
    std::string tok;
    int k = 0;
    while (in >> tok) {
        if (k >= n || !XmlTree::ToDouble(tok, out[k])) return false;
        ++k;
    }
    return k == n;
}

bool within(const double* v, int n, double lo, double hi)
{
    for (int i = 0; i < n; ++i)
        if (!(v[i] >= lo && v[i] <= hi)) return false;
    return true;
}

bool flag(const std::string& text, bool& out)
{
    if (text == "true" || text == "1") out = true;
    else if (text == "false" || text == "0") out = false;
    else return false;
    return true;
}
}  // namespace

bool GestureCameraFormat::Read(const XmlTree::Element& e, std::set<std::string>& gestureNames,
                               std::unique_ptr<VirtualCamera>& out, std::string& why)
{
    const std::string name = e.attr("name");
    if (name.empty()) { why = "a gesture camera has no name"; return false; }
    const std::string who = "gesture camera \"" + name + "\"";
    std::unique_ptr<VirtualCamera> cam(new VirtualCamera(name));
    double p[3];
    if (!numbers(e, "position", 3, p) || !within(p, 3, -100.0, 100.0)) {
        why = who + " needs a position \"x y z\" within 100 m";
        return false;
    }
    cam->SetPosRel(p[0], p[1], p[2]);
    if (e.has("orientation")) {
        double a[3];
        if (!numbers(e, "orientation", 3, a) || !within(a, 1, -180.0, 180.0) || !within(a + 1, 1, -90.0, 90.0) ||
            !within(a + 2, 1, -180.0, 180.0)) {
            why = who + ": orientation must be heading, pitch and roll in degrees (pitch -90 to 90, the others -180 to 180)";
            return false;
        }
        const double rad[3] = {SimMath::ToRad(a[0]), SimMath::ToRad(a[1]), SimMath::ToRad(a[2])};
        double q[4];
        SimMath::ConvertEulerToQuaternion(rad, q);
        cam->SetQuatRel(q);
    }
    if (e.has("fov")) {
        double f[2];
        if (!numbers(e, "fov", 2, f) || !within(f, 2, 0.0, 180.0) || !(f[0] > 0.0) || !(f[1] > 0.0)) {
            why = who + ": fov must be two angles above 0 and up to 180 degrees";
            return false;
        }
        cam->SetFOV(0, SimMath::ToRad(f[0]));
        cam->SetFOV(1, SimMath::ToRad(f[1]));
    }
    if (e.has("clip")) {
        double c[2];
        if (!numbers(e, "clip", 2, c) || !within(c, 2, 0.0, 10.0) || !(c[0] < c[1])) {
            why = who + ": clip must be near and far distances from 0 to 10 m, near below far";
            return false;
        }
        cam->SetClip(0, c[0]);
        cam->SetClip(1, c[1]);
    }
    if (e.has("clipRelative")) {
        bool on = true;
        if (!flag(e.attr("clipRelative"), on)) { why = who + ": clipRelative must be \"true\" or \"false\""; return false; }
        cam->SetClipRelativeToCameraAxis(on);
    }
    const auto boxes = e.childrenNamed("InteractionBox");
    if (boxes.size() > 1) { why = who + " has more than one interaction box"; return false; }
    if (!boxes.empty()) {
        double bp[3], bs[3];
        if (!numbers(*boxes[0], "position", 3, bp) || !within(bp, 3, -100.0, 100.0) ||
            !numbers(*boxes[0], "size", 3, bs) || !within(bs, 3, 0.0, 100.0) || !(bs[0] > 0) || !(bs[1] > 0) || !(bs[2] > 0)) {
            why = who + ": the interaction box needs a position and a positive size \"x y z\" within 100 m";
            return false;
        }
        cam->SetInteractionSpacePos(Vec3(bp[0], bp[1], bp[2]));
        cam->SetInteractionSpaceSize(Vec3(bs[0], bs[1], bs[2]));
    }
    const auto gestures = e.childrenNamed("Gesture");
    if (static_cast<int>(gestures.size()) > kMaxGesturesPerCamera) { why = who + " has too many gestures"; return false; }
    for (const XmlTree::Element* g : gestures) {
        const std::string gname = g->attr("name");
        if (gname.empty()) { why = who + ": a gesture has no name"; return false; }
        if (!gestureNames.insert(gname).second) { why = "two gestures are named \"" + gname + "\""; return false; }
        const std::string hand = g->attr("hand", "right");
        if (hand != "right" && hand != "left") { why = "gesture \"" + gname + "\": hand must be \"right\" or \"left\""; return false; }
        std::unique_ptr<VirtualGesture> gesture(new VirtualGesture(gname, hand == "right"));
        const auto points = g->childrenNamed("Point");
        if (points.size() < 2 || static_cast<int>(points.size()) > kMaxPointsPerGesture) {
            why = "gesture \"" + gname + "\" needs from 2 to 10000 points";
            return false;
        }
        double last = -1.0;
        for (const XmlTree::Element* pt : points) {
            double t = 0.0, s[3];
            if (!pt->number("time", t) || !(t >= 0.0) || t > kMaxGestureSeconds || !(t > last)) {
                why = "gesture \"" + gname + "\": point times must rise from 0 to 600 seconds";
                return false;
            }
            if (!numbers(*pt, "position", 3, s) || !within(s, 3, -0.5, 0.5)) {
                why = "gesture \"" + gname + "\": a point position must be three box shares from -0.5 to 0.5";
                return false;
            }
            gesture->AddPoint(t, Vec3(s[0], s[1], s[2]));
            last = t;
        }
        cam->AddGesture(std::move(gesture));
    }
    cam->Repaint();
    out = std::move(cam);
    return true;
}

void GestureCameraFormat::Write(QXmlStreamWriter& w, const VirtualCamera& cam)
{
    using namespace XmlText;
    w.writeStartElement("GestureCamera");
    w.writeAttribute("name", Q(cam.GetName()));
    w.writeAttribute("position", Vec(cam.GetPosRel()));
    double q[4], a[3];
    cam.GetQuatRel(q);
    SimMath::ConvertQuaternionToEuler(q, a);
    w.writeAttribute("orientation", Num(SimMath::ToDeg(a[0])) + " " + Num(SimMath::ToDeg(a[1])) + " " + Num(SimMath::ToDeg(a[2])));
    w.writeAttribute("fov", Num(SimMath::ToDeg(cam.GetFOV(0))) + " " + Num(SimMath::ToDeg(cam.GetFOV(1))));
    w.writeAttribute("clip", Num(cam.GetClip(0)) + " " + Num(cam.GetClip(1)));
    w.writeAttribute("clipRelative", cam.GetClipRelativeToCameraAxis() ? "true" : "false");
    w.writeStartElement("InteractionBox");
    w.writeAttribute("position", Vec(cam.GetInteractionSpacePos()));
    w.writeAttribute("size", Vec(cam.GetInteractionSpaceSize()));
    w.writeEndElement();
    for (int i = 0; i < cam.GetNumGestures(); ++i) {
        const VirtualGesture* g = cam.GetGesture(i);
        w.writeStartElement("Gesture");
        w.writeAttribute("name", Q(g->GetName()));
        w.writeAttribute("hand", g->IsRightHand() ? "right" : "left");
        // Every digit: times a hair apart must stay apart to read back.
        const auto exact = [](double v) { return QString::number(v, 'g', 17); };
        for (int k = 0; k < g->GetBoxPath().GetNumPoints(); ++k) {
            const Vec3& pt = g->GetBoxPath().GetPoint(k);
            w.writeStartElement("Point");
            w.writeAttribute("time", exact(g->GetBoxPath().GetTime(k)));
            w.writeAttribute("position", exact(pt.x) + " " + exact(pt.y) + " " + exact(pt.z));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
}
