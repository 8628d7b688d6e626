#pragma once

// Scene-graph drawing of a sensory interface, so that the eye views show what
// the sensory tasks judge: a label as text of its capital height on a plate of
// its background colour, an indicator as a glowing disc of its size and colour
// (unlit: a light is as bright as its colour whatever the scene's lighting).
// Both face -y (towards a user in front of a wall along x). Sounds draw nothing.
#include "SensoryInterface.h"
#include "simkernel_global.h"

namespace osg { class Node; }

class SIMKERNEL_EXPORT SensoryInterfaceDrawing {
public:
    // Null for a kind that draws nothing. The node carries the scene mask.
    static osg::Node* Build(const SensoryInterface& itf, const SimMath::Vec3& position);
    // osgText's character size for a capital height: capitals are about 0.72
    // of the character size in the default font.
    static double CharacterSizeFor(double capitalHeightM) { return capitalHeightM / 0.72; }
};
