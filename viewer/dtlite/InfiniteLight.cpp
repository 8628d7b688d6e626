/*
 * Holds one OpenGL directional light in a LightSource. SetTransform turns a heading and pitch into
 * a forward direction, stores it, and writes its negation as the light position with w = 0.
 */
#include "dtlite/InfiniteLight.h"

#include <osg/Light>
#include <osg/Math>

#include <cmath>

namespace dtlite {

InfiniteLight::InfiniteLight(int lightNumber, const std::string& name)
    : m_name(name), m_number(lightNumber), m_source(new osg::LightSource)
{
    m_source->setName(name);
    osg::Light* light = m_source->getLight();
    light->setLightNum(lightNumber);
    // w = 0 makes the light directional; this position has it travel along +y, matching the stored
    // default direction.
    light->setPosition(osg::Vec4(0, -1, 0, 0));
    light->setSpecular(osg::Vec4(0, 0, 0, 1));
    // An absolute reference frame keeps the direction in world space, whatever transforms lie
    // above the node.
    m_source->setReferenceFrame(osg::LightSource::ABSOLUTE_RF);
}

InfiniteLight::~InfiniteLight() = default;

void InfiniteLight::SetAmbient(const osg::Vec4& c) { m_source->getLight()->setAmbient(c); }

void InfiniteLight::SetDiffuse(const osg::Vec4& c) { m_source->getLight()->setDiffuse(c); }

osg::Vec3d InfiniteLight::ForwardOf(const osg::Vec3d& hpr)
{
    const double h = osg::DegreesToRadians(hpr.x());
    const double p = osg::DegreesToRadians(hpr.y());
    // Roll turns about the forward axis itself, so it does not change it.
    return osg::Vec3d(-std::sin(h) * std::cos(p), std::cos(h) * std::cos(p), std::sin(p));
}

void InfiniteLight::SetTransform(const osg::Vec3d& xyz, const osg::Vec3d& hpr)
{
    m_xyz = xyz;
    m_direction = ForwardOf(hpr);
    // A directional light's position is the direction towards the light.
    const osg::Vec3d toLight = -m_direction;
    m_source->getLight()->setPosition(osg::Vec4(toLight.x(), toLight.y(), toLight.z(), 0.0));
}

}  // namespace dtlite
