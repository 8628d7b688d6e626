#include "SensoryInterfaceDrawing.h"

#include "NodeMasks.h"

#include <osg/Geode>
#include <osg/Material>
#include <osg/MatrixTransform>
#include <osg/Shape>
#include <osg/ShapeDrawable>
#include <osgText/Text>

#include <algorithm>

namespace {
osg::Vec4 rgba(const double c[3]) { return osg::Vec4(float(c[0]), float(c[1]), float(c[2]), 1.0f); }

void unlit(osg::Node* n) { n->getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE); }
}  // namespace

osg::Node* SensoryInterfaceDrawing::Build(const SensoryInterface& itf, const SimMath::Vec3& p)
{
    if (itf.kind != SensoryInterface::eLabel && itf.kind != SensoryInterface::eIndicator) return nullptr;
    osg::ref_ptr<osg::MatrixTransform> xf = new osg::MatrixTransform(osg::Matrixd::translate(p.x, p.y, p.z));
    xf->setNodeMask(NodeMasks::kScene);
    osg::ref_ptr<osg::Geode> g = new osg::Geode;
    if (itf.kind == SensoryInterface::eIndicator) {
        const float d = float(std::max(0.5, itf.sizeMm)) / 1000.0f;
        osg::ref_ptr<osg::Cylinder> disc = new osg::Cylinder(osg::Vec3(), d / 2, 0.002f);
        disc->setRotation(osg::Quat(osg::PI_2, osg::Vec3(1, 0, 0)));   // axis along y
        osg::ref_ptr<osg::ShapeDrawable> sd = new osg::ShapeDrawable(disc.get());
        sd->setColor(rgba(itf.color));
        g->addDrawable(sd.get());
        unlit(g.get());
    } else {
        const double cap = itf.letterHeightMm / 1000.0;
        const std::string text = itf.text.empty() ? std::string("ABC") : itf.text;
        osg::ref_ptr<osgText::Text> t = new osgText::Text;
        t->setText(text);
        t->setCharacterSize(float(CharacterSizeFor(cap)));
        t->setAxisAlignment(osgText::Text::XZ_PLANE);
        t->setAlignment(osgText::Text::CENTER_CENTER);
        t->setPosition(osg::Vec3(0, -0.0015f, 0));
        t->setColor(rgba(itf.color));
        g->addDrawable(t.get());
        // The plate: the text's width (about 0.6 of the character size a letter) plus a margin.
        const float w = float(CharacterSizeFor(cap) * (0.62 * text.size() + 0.6)), h = float(cap * 1.9);
        osg::ref_ptr<osg::ShapeDrawable> plate = new osg::ShapeDrawable(new osg::Box(osg::Vec3(), w, 0.001f, h));
        plate->setColor(rgba(itf.background));
        g->addDrawable(plate.get());
        unlit(g.get());
    }
    xf->addChild(g.get());
    return xf.release();
}
