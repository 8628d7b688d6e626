#pragma once

// Where the two eye-vision images of the user are shown. The program uses
// OpenCV windows; tests put a recorder in its place.
#include <string>

struct VisionImage;

class EyeVisionDisplay {
public:
    virtual ~EyeVisionDisplay() = default;
    virtual void Open(int eye, const std::string& title) = 0;
    virtual void Show(int eye, const VisionImage& image) = 0;
};

// OpenCV highgui windows (Debian's highgui draws them with Qt 5 inside our own
// application object).
class HighguiEyeVisionDisplay : public EyeVisionDisplay {
public:
    void Open(int eye, const std::string& title) override;
    void Show(int eye, const VisionImage& image) override;

private:
    std::string m_titles[2];
};
