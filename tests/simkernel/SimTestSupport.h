#pragma once

// Paths of the demo files and small helpers shared by the core's tests.
#include <string>

namespace simtest {

inline std::string data(const std::string& rel) { return std::string(SUITE_SOURCE_DIR) + "/Data/" + rel; }
inline std::string kitchen() { return data("SceneModels/Kitchen.xml"); }
inline std::string reachScenario() { return data("TaskModels/ReachShelves.xml"); }
inline std::string normalUser() { return data("UserModels/NormalUser.usi"); }
inline std::string limitedUser() { return data("UserModels/LimitedShoulderUser.usi"); }
inline std::string man() { return data("Avatars/DefaultMan.xml"); }

}  // namespace simtest
