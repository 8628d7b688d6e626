#pragma once

// Conversions between the kinematics types and OpenSceneGraph (row vectors).
#include "SimMath.h"

#include <osg/Matrixd>
#include <osg/Vec3d>

namespace OsgConvert {

inline osg::Matrixd ToMatrix(const SimMath::Mat3& r, const SimMath::Vec3& p)
{
    return osg::Matrixd(r.m[0][0], r.m[1][0], r.m[2][0], 0.0,
                        r.m[0][1], r.m[1][1], r.m[2][1], 0.0,
                        r.m[0][2], r.m[1][2], r.m[2][2], 0.0,
                        p.x, p.y, p.z, 1.0);
}

inline osg::Vec3d ToOsg(const SimMath::Vec3& v) { return osg::Vec3d(v.x, v.y, v.z); }
inline SimMath::Vec3 FromOsg(const osg::Vec3d& v) { return SimMath::Vec3(v.x(), v.y(), v.z()); }

}  // namespace OsgConvert
