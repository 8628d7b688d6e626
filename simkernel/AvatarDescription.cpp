#include "AvatarDescription.h"

#include "XmlTree.h"

AvatarDescription::AvatarDescription() : SimKernelNode(eAvatar, "Avatar") { SetDefaults(Cal3DModule::eMan); }

double AvatarDescription::DefaultStature(Cal3DModule::ModelType type)
{
    switch (type) {
    case Cal3DModule::eWoman: return 1.63;
    case Cal3DModule::eBoy: return 1.40;
    default: return 1.75;
    }
}

double AvatarDescription::DefaultMass(Cal3DModule::ModelType type)
{
    switch (type) {
    case Cal3DModule::eWoman: return 64.0;
    case Cal3DModule::eBoy: return 35.0;
    default: return 78.0;
    }
}

void AvatarDescription::SetDefaults(Cal3DModule::ModelType type)
{
    m_type = (type == Cal3DModule::eWoman || type == Cal3DModule::eBoy) ? type : Cal3DModule::eMan;
    m_statureM = DefaultStature(m_type);
    m_massKg = DefaultMass(m_type);
    m_fileName.clear();
    SetName(m_type == Cal3DModule::eWoman ? "DefaultWoman" : (m_type == Cal3DModule::eBoy ? "DefaultBoy" : "DefaultMan"));
}

bool AvatarDescription::LoadFromFile(const std::string& path, Cal3DModule::ModelType type)
{
    std::string data, error;
    if (!XmlTree::ReadFile(path, data, error)) {
        SimLogError("0110", error);
        return false;
    }
    if (!LoadFromString(data, type)) return false;
    m_fileName = path;
    return true;
}

bool AvatarDescription::LoadFromString(const std::string& data, Cal3DModule::ModelType type)
{
    XmlTree tree;
    if (!tree.Parse(data)) {
        SimLogError("0111", "avatar: " + tree.Error());
        return false;
    }
    const XmlTree::Element* root = tree.Root();
    if (root->name != "Avatar") {
        SimLogError("0112", "avatar: root element is not \"Avatar\"");
        return false;
    }
    double stature = DefaultStature(type), mass = DefaultMass(type);
    if (root->has("stature") && (!root->number("stature", stature) || stature < 0.5 || stature > 2.8)) {
        SimLogError("0113", "avatar: stature must be a number of metres between 0.5 and 2.8");
        return false;
    }
    if (root->has("mass") && (!root->number("mass", mass) || mass < 10.0 || mass > 400.0)) {
        SimLogError("0114", "avatar: mass must be a number of kilograms between 10 and 400");
        return false;
    }
    SetDefaults(type);
    m_statureM = stature;
    m_massKg = mass;
    const std::string name = root->attr("name");
    if (!name.empty()) SetName(name);
    return true;
}
