#pragma once

// A directional light. Its transform follows the heading/pitch/roll convention
// of the viewer (degrees; heading about z, pitch about x, roll about y); the
// light shines along the transform's forward (+y) axis.
#include <osg/LightSource>
#include <osg/Referenced>
#include <osg/Vec3d>
#include <osg/Vec4>
#include <osg/ref_ptr>

#include <string>

namespace dtlite {

class InfiniteLight : public osg::Referenced {
public:
    InfiniteLight(int lightNumber, const std::string& name);

    const std::string& GetName() const { return m_name; }
    int GetNumber() const { return m_number; }
    void SetAmbient(const osg::Vec4& c);
    void SetDiffuse(const osg::Vec4& c);
    void SetTransform(const osg::Vec3d& xyz, const osg::Vec3d& hpr);
    osg::Vec3d GetPosition() const { return m_xyz; }
    // Unit vector the light travels along.
    osg::Vec3d GetDirection() const { return m_direction; }
    osg::LightSource* GetLightSource() const { return m_source.get(); }

    // Forward axis of a heading/pitch/roll rotation (degrees).
    static osg::Vec3d ForwardOf(const osg::Vec3d& hpr);

protected:
    ~InfiniteLight() override;

private:
    std::string m_name;
    int m_number;
    osg::Vec3d m_xyz;
    osg::Vec3d m_direction{0, 1, 0};
    osg::ref_ptr<osg::LightSource> m_source;
};

}  // namespace dtlite
