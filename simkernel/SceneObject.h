#pragma once

// One object of a scene: a box, cylinder or sphere (or a mesh file read through
// osgDB) placed in the world, optionally with interfaces (ways a user can
// operate it, by name and modality).
#include "SensoryInterface.h"
#include "SimKernelNode.h"
#include "SimMath.h"

#include <memory>
#include <string>
#include <vector>

class SIMKERNEL_EXPORT SceneObject : public SimKernelNode {
public:
    enum Shape { eBox = 0, eCylinder = 1, eSphere = 2, eMesh = 3 };
    struct Interface {
        std::string name;
        std::string modality;
        SensoryInterface sensory;   // kind eNone for a plain interface
    };

    explicit SceneObject(const std::string& name);

    Shape shape = eBox;
    SimMath::Vec3 position;     // centre, metres
    SimMath::Vec3 size{0.1, 0.1, 0.1};  // box: extents; cylinder: diameter, -, height; sphere: diameter
    double heading = 0.0;       // degrees about z
    double color[4] = {0.7, 0.7, 0.7, 1.0};
    std::string meshFile;       // for eMesh
    std::vector<Interface> interfaces;

    static const char* ShapeToStr(Shape s);
    static bool StrToShape(const std::string& s, Shape& out);
};
