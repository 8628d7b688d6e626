#pragma once

// Locale-independent number text for the files the core writes.
#include "SimMath.h"

#include <QString>

#include <string>

namespace XmlText {

inline QString Num(double v) { return QString::number(v, 'g', 10); }
inline QString Vec(const SimMath::Vec3& v) { return Num(v.x) + " " + Num(v.y) + " " + Num(v.z); }
inline QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace XmlText
