#pragma once

// A plain 8-bit RGB image, rows top to bottom, no padding. An OpenCV caller can
// wrap it without copying: cv::Mat(height, width, CV_8UC3, data()) (RGB order).
#include "simkernel_global.h"

#include <cstddef>
#include <cstdint>
#include <vector>

struct SIMKERNEL_EXPORT VisionImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;   // width * height * 3

    void resize(int w, int h) { width = w; height = h; pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 3u, 0); }
    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* data() { return pixels.data(); }
    const std::uint8_t* data() const { return pixels.data(); }
};
