#pragma once

// Body proportion presets of the avatar (the viewer picks one from the file name).
namespace Cal3DModule {
enum ModelType { eUndefined = 0, eMan = 1, eWoman = 2, eBoy = 3 };
}
