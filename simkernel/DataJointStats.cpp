#include "DataJointStats.h"

const char* const DataJointStats::s_vStatToStr[DataJointStats::eStatCount] = {
    "Angle", "Angular Velocity", "Angular Acceleration", "Range of Motion Used", "Gravity Torque", "Distance to Limit"};
const char* const DataJointStats::s_vStatToUnit[DataJointStats::eStatCount] = {"deg",  "deg/s", "deg/s^2",
                                                                               "%",    "N m",   "deg"};
