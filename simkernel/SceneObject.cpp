#include "SceneObject.h"

SceneObject::SceneObject(const std::string& name) : SimKernelNode(eSceneObject, name) {}

const char* SceneObject::ShapeToStr(Shape s)
{
    switch (s) {
    case eCylinder: return "cylinder";
    case eSphere: return "sphere";
    case eMesh: return "mesh";
    default: return "box";
    }
}

bool SceneObject::StrToShape(const std::string& s, Shape& out)
{
    if (s == "box") out = eBox;
    else if (s == "cylinder") out = eCylinder;
    else if (s == "sphere") out = eSphere;
    else if (s == "mesh") out = eMesh;
    else return false;
    return true;
}
