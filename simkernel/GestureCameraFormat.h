#pragma once

// The "GestureCamera" element of scene files (see README.md): reading with
// every value checked against the ranges the gesture panel can show, and
// writing back what is read.
#include "XmlTree.h"

#include <memory>
#include <set>
#include <string>

class QXmlStreamWriter;
namespace GestureRecognition { class VirtualCamera; }

class GestureCameraFormat {
public:
    static constexpr int kMaxGesturesPerCamera = 1000;
    static constexpr int kMaxPointsPerGesture = 10000;
    static constexpr double kMaxGestureSeconds = 600.0;

    // Builds a camera from an element; false with the reason in 'why'.
    // 'gestureNames' collects gesture names across the scene: rules name
    // gestures, so a name may be used once.
    static bool Read(const XmlTree::Element& e, std::set<std::string>& gestureNames,
                     std::unique_ptr<GestureRecognition::VirtualCamera>& out, std::string& why);
    static void Write(QXmlStreamWriter& w, const GestureRecognition::VirtualCamera& camera);
};
