#pragma once

// A named node of the scene under which other graphs hang (the viewer hangs the
// whole simulation graph under one of these).
#include <osg/MatrixTransform>
#include <osg/Referenced>
#include <osg/ref_ptr>

#include <string>

namespace dtlite {

class Object : public osg::Referenced {
public:
    explicit Object(const std::string& name);

    const std::string& GetName() const { return m_name; }
    osg::MatrixTransform* GetOSGNode() const { return m_node.get(); }
    void AddChild(osg::Node* child);
    void RemoveChild(osg::Node* child);
    unsigned int GetNumChildren() const { return m_node->getNumChildren(); }

protected:
    ~Object() override;

private:
    std::string m_name;
    osg::ref_ptr<osg::MatrixTransform> m_node;
};

}  // namespace dtlite
