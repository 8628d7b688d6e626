#include "SceneModel.h"

#include "GestureCameraFormat.h"
#include "NodeMasks.h"
#include "SensoryInterfaceDrawing.h"
#include "VirtualCamera.h"
#include "XmlText.h"
#include "XmlTree.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

#include <osg/Geode>
#include <osg/Group>
#include <osg/MatrixTransform>
#include <osg/PolygonMode>
#include <osg/Shape>
#include <osg/ShapeDrawable>
#include <osgDB/ReadFile>
#include <osgText/Text>

#include <cmath>
#include <set>

using SimMath::Vec3;

namespace {
const size_t kMaxObjects = 10000;
const size_t kMaxGestureCameras = 64;

bool positiveSize(const double s[3])
{
    for (int i = 0; i < 3; ++i)
        if (!(s[i] > 0.0) || s[i] > 1000.0) return false;
    return true;
}

bool sane(const double p[3])
{
    for (int i = 0; i < 3; ++i)
        if (std::fabs(p[i]) > 1e5) return false;
    return true;
}
}  // namespace

SceneModel::SceneModel() : SimKernelNode(eSceneModel, "SceneModel") {}

SceneModel::~SceneModel()
{
    RemoveAllChildren();
}

void SceneModel::clear()
{
    RemoveAllChildren();
    m_objects.clear();
    m_points.clear();
    m_cameras.clear();
    m_extraNodes.clear();
    m_floorNode.reset();
    m_hasFloor = false;
    m_sceneName.clear();
    m_fileName.clear();
    m_graphics = nullptr;
}

bool SceneModel::LoadXML(const std::string& path)
{
    std::string data, error;
    if (!XmlTree::ReadFile(path, data, error)) {
        SimLogError("0130", error);
        return false;
    }
    return LoadXMLFromString(data, path);
}

namespace {
// The floor's "minX minY maxX maxY" and optional "height" into v.
bool readFloor(const XmlTree::Element& floor, double v[5], std::string& why)
{
    const char* keys[5] = {"minX", "minY", "maxX", "maxY", "height"};
    for (int i = 0; i < 5; ++i)
        if ((i < 4 || floor.has(keys[i])) && !floor.number(keys[i], v[i])) {
            why = std::string("floor attribute \"") + keys[i] + "\" missing or not a number";
            return false;
        }
    if (!(v[2] > v[0]) || !(v[3] > v[1]) || std::fabs(v[0]) > 1e5 || std::fabs(v[1]) > 1e5 ||
        std::fabs(v[2]) > 1e5 || std::fabs(v[3]) > 1e5 || std::fabs(v[4]) > 1e5) {
        why = "floor bounds must satisfy min < max";
        return false;
    }
    return true;
}

// The "Interface" children of object element 'o' into obj.
bool readInterfaces(const XmlTree::Element& o, std::set<std::string>& sensoryNames, SceneObject& obj,
                    std::string& why)
{
    for (const XmlTree::Element* i : o.childrenNamed("Interface")) {
        SceneObject::Interface itf{i->attr("name"), i->attr("modality"), SensoryInterface()};
        if (itf.name.empty()) {
            why = "an interface of \"" + obj.GetName() + "\" has no name";
            return false;
        }
        std::string parseWhy;
        if (!itf.sensory.Parse(i->attributes, parseWhy)) {
            why = "interface \"" + itf.name + "\": " + parseWhy;
            return false;
        }
        // Tasks name sensory interfaces, so their names must be unique.
        if (itf.sensory.kind != SensoryInterface::eNone && !sensoryNames.insert(itf.name).second) {
            why = "two sensory interfaces are named \"" + itf.name + "\"";
            return false;
        }
        obj.interfaces.push_back(itf);
    }
    return true;
}
}  // namespace

bool SceneModel::LoadXMLFromString(const std::string& data, const std::string& fileName)
{
    clear();
    auto fail = [this](const char* code, const std::string& why) {
        SimLogError(code, "scene: " + why);
        clear();
        return false;
    };
    XmlTree tree;
    if (!tree.Parse(data)) return fail("0131", tree.Error());
    const XmlTree::Element* root = tree.Root();
    if (root->name != "SceneModel") return fail("0132", "root element is not \"SceneModel\"");
    m_sceneName = root->attr("name", "Scene");

    if (const XmlTree::Element* floor = root->child("Floor")) {
        double v[5] = {0, 0, 0, 0, 0};
        std::string why;
        if (!readFloor(*floor, v, why)) return fail("0133", why);
        for (int i = 0; i < 4; ++i) m_floor[i] = v[i];
        m_floorZ = v[4];
        m_hasFloor = true;
    }

    std::set<std::string> names, sensoryNames;
    for (const XmlTree::Element* o : root->childrenNamed("Object")) {
        if (m_objects.size() >= kMaxObjects) return fail("0134", "too many objects");
        const std::string name = o->attr("name");
        if (name.empty()) return fail("0134", "an object has no name");
        if (!names.insert(name).second) return fail("0134", "two objects are named \"" + name + "\"");
        std::unique_ptr<SceneObject> obj(new SceneObject(name));
        if (!SceneObject::StrToShape(o->attr("shape", "box"), obj->shape))
            return fail("0135", "object \"" + name + "\" has an unknown shape");
        double p[3], s[3] = {0.1, 0.1, 0.1}, c[3] = {0.7, 0.7, 0.7};
        if (!o->vec3("position", p) || !sane(p)) return fail("0135", "object \"" + name + "\" needs a position \"x y z\"");
        if (o->has("size") && (!o->vec3("size", s) || !positiveSize(s)))
            return fail("0135", "object \"" + name + "\" has a bad size");
        if (o->has("color") && !o->vec3("color", c)) return fail("0135", "object \"" + name + "\" has a bad color");
        double heading = 0.0;
        if (o->has("heading") && (!o->number("heading", heading) || std::fabs(heading) > 3600.0))
            return fail("0135", "object \"" + name + "\" has a bad heading");
        obj->position = Vec3(p[0], p[1], p[2]);
        obj->size = Vec3(s[0], s[1], s[2]);
        obj->heading = heading;
        for (int i = 0; i < 3; ++i) obj->color[i] = std::max(0.0, std::min(1.0, c[i]));
        obj->meshFile = o->attr("mesh");
        if (obj->shape == SceneObject::eMesh && obj->meshFile.empty())
            return fail("0135", "mesh object \"" + name + "\" names no mesh file");
        std::string why;
        if (!readInterfaces(*o, sensoryNames, *obj, why)) return fail("0136", why);
        m_objects.push_back(std::move(obj));
    }
    std::set<std::string> pointNames;
    for (const XmlTree::Element* e : root->childrenNamed("PointOfInterest")) {
        if (m_points.size() >= kMaxObjects) return fail("0137", "too many points of interest");
        PointOfInterest poi;
        poi.name = e->attr("name");
        double p[3];
        if (poi.name.empty() || !e->vec3("position", p) || !sane(p))
            return fail("0137", "a point of interest needs a name and a position \"x y z\"");
        if (!pointNames.insert(poi.name).second) return fail("0137", "two points are named \"" + poi.name + "\"");
        poi.position = Vec3(p[0], p[1], p[2]);
        poi.object = e->attr("object");
        if (!poi.object.empty() && !names.count(poi.object))
            return fail("0137", "point \"" + poi.name + "\" belongs to the unknown object \"" + poi.object + "\"");
        m_points.push_back(poi);
    }

    std::set<std::string> cameraNames, gestureNames;
    for (const XmlTree::Element* e : root->childrenNamed("GestureCamera")) {
        if (m_cameras.size() >= kMaxGestureCameras) return fail("0139", "too many gesture cameras");
        std::unique_ptr<GestureRecognition::VirtualCamera> cam;
        std::string why;
        if (!GestureCameraFormat::Read(*e, gestureNames, cam, why)) return fail("0139", why);
        if (!cameraNames.insert(cam->GetName()).second)
            return fail("0139", "two gesture cameras are named \"" + cam->GetName() + "\"");
        m_cameras.push_back(std::move(cam));
    }

    m_fileName = fileName;
    SetName(m_sceneName);
    if (m_hasFloor) {
        m_floorNode.reset(new SimKernelNode(eSceneFloor, "Floor"));
        AddChild(m_floorNode.get());
    }
    for (auto& o : m_objects) {
        AddChild(o.get());
        for (const auto& itf : o->interfaces) {
            m_extraNodes.emplace_back(new SimKernelNode(eSceneInterface, itf.name));
            o->AddChild(m_extraNodes.back().get());
        }
    }
    for (const auto& p : m_points) {
        m_extraNodes.emplace_back(new SimKernelNode(eScenePoi, p.name));
        SceneObject* owner = FindObject(p.object);
        (owner ? static_cast<SimKernelNode*>(owner) : this)->AddChild(m_extraNodes.back().get());
    }
    for (const auto& c : m_cameras) AddChild(c.get());
    buildGraphics();
    return true;
}

std::string SceneModel::ToXmlString() const
{
    using namespace XmlText;
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement("SceneModel");
    w.writeAttribute("name", Q(m_sceneName));
    if (m_hasFloor) {
        w.writeStartElement("Floor");
        w.writeAttribute("minX", Num(m_floor[0]));
        w.writeAttribute("minY", Num(m_floor[1]));
        w.writeAttribute("maxX", Num(m_floor[2]));
        w.writeAttribute("maxY", Num(m_floor[3]));
        w.writeAttribute("height", Num(m_floorZ));
        w.writeEndElement();
    }
    for (const auto& o : m_objects) {
        w.writeStartElement("Object");
        w.writeAttribute("name", Q(o->GetName()));
        w.writeAttribute("shape", SceneObject::ShapeToStr(o->shape));
        w.writeAttribute("position", Vec(o->position));
        w.writeAttribute("size", Vec(o->size));
        if (o->heading != 0.0) w.writeAttribute("heading", Num(o->heading));
        w.writeAttribute("color", Num(o->color[0]) + " " + Num(o->color[1]) + " " + Num(o->color[2]));
        if (!o->meshFile.empty()) w.writeAttribute("mesh", Q(o->meshFile));
        for (const auto& itf : o->interfaces) {
            w.writeStartElement("Interface");
            w.writeAttribute("name", Q(itf.name));
            w.writeAttribute("modality", Q(itf.modality));
            for (const auto& a : itf.sensory.ToAttributes()) w.writeAttribute(Q(a.first), Q(a.second));
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    for (const auto& p : m_points) {
        w.writeStartElement("PointOfInterest");
        w.writeAttribute("name", Q(p.name));
        w.writeAttribute("position", Vec(p.position));
        if (!p.object.empty()) w.writeAttribute("object", Q(p.object));
        w.writeEndElement();
    }
    for (const auto& c : m_cameras) GestureCameraFormat::Write(w, *c);
    w.writeEndElement();
    w.writeEndDocument();
    return std::string(out.constData(), static_cast<size_t>(out.size()));
}

GestureRecognition::VirtualCamera* SceneModel::GetGestureCamera(int i) const
{
    return i >= 0 && i < GetNumGestureCameras() ? m_cameras[static_cast<size_t>(i)].get() : nullptr;
}

GestureRecognition::VirtualGesture* SceneModel::FindGesture(const std::string& name) const
{
    for (const auto& c : m_cameras)
        if (GestureRecognition::VirtualGesture* g = c->FindGesture(name)) return g;
    return nullptr;
}

bool SceneModel::SaveXML(const std::string& path) const
{
    if (!XmlTree::WriteFileAtomically(path, ToXmlString())) {
        SimLogError("0180", "cannot write scene file " + path);
        return false;
    }
    return true;
}

osg::BoundingBox SceneModel::ComputeFloorAABB() const
{
    if (!m_hasFloor) return osg::BoundingBox();
    return osg::BoundingBox(static_cast<float>(m_floor[0]), static_cast<float>(m_floor[1]), static_cast<float>(m_floorZ),
                            static_cast<float>(m_floor[2]), static_cast<float>(m_floor[3]), static_cast<float>(m_floorZ));
}

SceneObject* SceneModel::GetObject(int i) const
{
    return i >= 0 && i < GetNumObjects() ? m_objects[static_cast<size_t>(i)].get() : nullptr;
}

SceneObject* SceneModel::FindObject(const std::string& name) const
{
    for (const auto& o : m_objects)
        if (o->GetName() == name) return o.get();
    return nullptr;
}

std::vector<SceneObject*> SceneModel::GetObjectsWithInterfaces() const
{
    std::vector<SceneObject*> out;
    for (const auto& o : m_objects)
        if (!o->interfaces.empty()) out.push_back(o.get());
    return out;
}

bool SceneModel::FindTarget(const std::string& name, Vec3& out) const
{
    for (const auto& p : m_points)
        if (p.name == name) { out = p.position; return true; }
    if (const SceneObject* o = FindObject(name)) { out = o->position; return true; }
    return false;
}

const SceneObject::Interface* SceneModel::FindInterface(const std::string& name, Vec3* position) const
{
    for (const auto& o : m_objects)
        for (const auto& itf : o->interfaces)
            if (itf.name == name) {
                if (position) *position = itf.sensory.hasPosition ? itf.sensory.position : o->position;
                return &itf;
            }
    return nullptr;
}

osg::Group* SceneModel::GetOsgRepresentation() const { return m_graphics.get(); }

namespace {
osg::Geode* geodeFor(osg::Shape* shape, const osg::Vec4& color, unsigned int mask, bool wire)
{
    osg::ref_ptr<osg::ShapeDrawable> d = new osg::ShapeDrawable(shape);
    d->setColor(color);
    osg::Geode* g = new osg::Geode;
    g->addDrawable(d.get());
    g->setNodeMask(mask);
    if (wire)
        g->getOrCreateStateSet()->setAttributeAndModes(
            new osg::PolygonMode(osg::PolygonMode::FRONT_AND_BACK, osg::PolygonMode::LINE));
    return g;
}
}  // namespace

void SceneModel::buildGraphics()
{
    m_graphics = new osg::Group;
    m_graphics->setName("SceneModel");
    if (m_hasFloor) {
        const float cx = static_cast<float>((m_floor[0] + m_floor[2]) / 2), cy = static_cast<float>((m_floor[1] + m_floor[3]) / 2);
        osg::ref_ptr<osg::Box> box = new osg::Box(osg::Vec3(cx, cy, static_cast<float>(m_floorZ) - 0.005f),
                                                  static_cast<float>(m_floor[2] - m_floor[0]),
                                                  static_cast<float>(m_floor[3] - m_floor[1]), 0.01f);
        m_graphics->addChild(geodeFor(box.get(), osg::Vec4(0.55f, 0.5f, 0.45f, 1.0f), NodeMasks::kScene, false));
    }
    const QString base = QFileInfo(QString::fromStdString(m_fileName)).absolutePath();
    for (const auto& o : m_objects) {
        osg::ref_ptr<osg::MatrixTransform> xf = new osg::MatrixTransform;
        xf->setName(o->GetName());
        xf->setMatrix(osg::Matrixd::rotate(SimMath::ToRad(o->heading), osg::Vec3d(0, 0, 1)) *
                      osg::Matrixd::translate(o->position.x, o->position.y, o->position.z));
        const osg::Vec4 color(static_cast<float>(o->color[0]), static_cast<float>(o->color[1]),
                              static_cast<float>(o->color[2]), 1.0f);
        osg::ref_ptr<osg::Shape> shape;
        const float sx = static_cast<float>(o->size.x), sy = static_cast<float>(o->size.y), sz = static_cast<float>(o->size.z);
        switch (o->shape) {
        case SceneObject::eCylinder: shape = new osg::Cylinder(osg::Vec3(), sx / 2, sz); break;
        case SceneObject::eSphere: shape = new osg::Sphere(osg::Vec3(), sx / 2); break;
        default: shape = new osg::Box(osg::Vec3(), sx, sy, sz); break;
        }
        osg::ref_ptr<osg::Node> mesh;
        if (o->shape == SceneObject::eMesh) {
            QString file = QString::fromStdString(o->meshFile);
            if (QFileInfo(file).isRelative() && !m_fileName.empty()) file = base + "/" + file;
            if (QFileInfo(file).isFile()) mesh = osgDB::readNodeFile(file.toStdString());
            if (!mesh) SimLogError("0138", "scene: cannot read mesh " + o->meshFile + "; drawing a box");
        }
        if (mesh) {
            osg::ref_ptr<osg::Group> g = new osg::Group;
            g->setNodeMask(NodeMasks::kScene);
            g->addChild(mesh.get());
            xf->addChild(g.get());
        } else {
            xf->addChild(geodeFor(shape.get(), color, NodeMasks::kScene, false));
        }
        xf->addChild(geodeFor(shape.get(), osg::Vec4(0.2f, 0.2f, 1.0f, 1.0f), NodeMasks::kSceneCollision, true));
        m_graphics->addChild(xf.get());
        for (const auto& itf : o->interfaces)
            if (osg::Node* n = SensoryInterfaceDrawing::Build(itf.sensory, itf.sensory.hasPosition ? itf.sensory.position : o->position))
                m_graphics->addChild(n);
    }
    for (const auto& p : m_points) {
        osg::ref_ptr<osg::MatrixTransform> xf = new osg::MatrixTransform;
        xf->setName(p.name);
        xf->setMatrix(osg::Matrixd::translate(p.position.x, p.position.y, p.position.z));
        xf->addChild(geodeFor(new osg::Sphere(osg::Vec3(), 0.02f), osg::Vec4(1, 0.5f, 0, 1), NodeMasks::kObjectPoi, false));
        osg::ref_ptr<osgText::Text> label = new osgText::Text;
        label->setText(p.name);
        label->setCharacterSize(0.05f);
        label->setAxisAlignment(osgText::Text::SCREEN);
        label->setPosition(osg::Vec3(0.03f, 0, 0.03f));
        label->setColor(osg::Vec4(1, 1, 1, 1));
        osg::ref_ptr<osg::Geode> lg = new osg::Geode;
        lg->addDrawable(label.get());
        lg->setNodeMask(NodeMasks::kLabels);
        xf->addChild(lg.get());
        m_graphics->addChild(xf.get());
    }
    for (const auto& c : m_cameras) m_graphics->addChild(c->GetOsgRepresentation());
}
