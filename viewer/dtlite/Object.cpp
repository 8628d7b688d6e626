/*
 * A named MatrixTransform holding child graphs; adding ignores null and children already present.
 */
#include "dtlite/Object.h"

namespace dtlite {

Object::Object(const std::string& name) : m_name(name), m_node(new osg::MatrixTransform)
{
    m_node->setName(name);
}

Object::~Object() = default;

void Object::AddChild(osg::Node* child)
{
    if (child && !m_node->containsNode(child)) m_node->addChild(child);
}

void Object::RemoveChild(osg::Node* child)
{
    if (child) m_node->removeChild(child);
}

}  // namespace dtlite
