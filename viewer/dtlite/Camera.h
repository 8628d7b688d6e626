#pragma once

// A named camera drawing into the application window: transform, lens, viewport,
// cull mask and clear flags over an osg::Camera.
#include <osg/Camera>
#include <osg/Matrixd>
#include <osg/Referenced>
#include <osg/Vec3d>
#include <osg/ref_ptr>

#include <string>

namespace dtlite {

class Window;

class Camera : public osg::Referenced {
public:
    explicit Camera(const std::string& name, Window* window = nullptr);

    const std::string& GetName() const { return m_name; }
    osg::Camera* GetOSGCamera() const { return m_camera.get(); }
    Window* GetWindow() const { return m_window; }
    void SetWindow(Window* window);

    // Eye placement: look-at form, or the camera's world matrix (y forward, z up).
    void SetTransformLookAt(const osg::Vec3d& eye, const osg::Vec3d& center, const osg::Vec3d& up);
    void SetTransform(const osg::Matrixd& world);
    osg::Matrixd GetTransform() const;
    void GetLookAt(osg::Vec3d& eye, osg::Vec3d& center, osg::Vec3d& up, double distance = 1.0) const;
    // Distance to the point of the last look-at placement (1 when none).
    double GetFocalDistance() const { return m_focalDistance; }

    void SetPerspectiveParams(double vfovDeg, double aspect, double zNear, double zFar);
    void SetViewport(int x, int y, int width, int height);
    void GetViewport(int& x, int& y, int& width, int& height) const;

    void SetCullMask(unsigned int mask);
    unsigned int GetCullMask() const;
    void SetClearColorAndDepth(bool on);
    void SetClearColor(const osg::Vec4& c);

    // Post-draw callbacks run right after this camera drew (with its context current).
    bool AddPostDrawCallback(osg::Camera::DrawCallback* cb);
    void RemovePostDrawCallback(osg::Camera::DrawCallback* cb);

protected:
    ~Camera() override;

private:
    std::string m_name;
    Window* m_window = nullptr;
    osg::ref_ptr<osg::Camera> m_camera;
    double m_focalDistance = 1.0;
};

}  // namespace dtlite
