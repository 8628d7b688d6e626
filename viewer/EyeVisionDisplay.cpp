#include "EyeVisionDisplay.h"

#include "EyeRenderTargets.h"
#include "VisionImage.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

#include <opencv2/core.hpp>
#include <opencv2/highgui.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

void HighguiEyeVisionDisplay::Open(int eye, const std::string& title)
{
    const int e = eye <= 0 ? 0 : 1;
    if (m_titles[e] == title) return;
    m_titles[e] = title;
    try {
        // Plain windows: the expanded Qt tool bar would only hide the image.
        cv::namedWindow(title, cv::WINDOW_AUTOSIZE | cv::WINDOW_GUI_NORMAL);
        // Side by side in the bottom-right corner of the screen, away from the
        // 3D view and its eye strip at the top edge; on a narrow screen the
        // left eye's window slides under the right one's.
        const int w = EyeRenderTargets::kWidth + 16, h = EyeRenderTargets::kHeight + 48;
        int x = 40 + e * w, y = 40;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect r = screen->availableGeometry();
            x = std::max(r.left(), r.right() - (2 - e) * w);
            y = std::max(r.top(), r.bottom() - h);
        }
        cv::moveWindow(title, x, y);
    } catch (const cv::Exception&) {
        m_titles[e].clear();
    }
}

void HighguiEyeVisionDisplay::Show(int eye, const VisionImage& image)
{
    const int e = eye <= 0 ? 0 : 1;
    if (m_titles[e].empty() || image.empty()) return;
    if (image.pixels.size() < static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3u) return;
    try {
        cv::Mat rgb(image.height, image.width, CV_8UC3, const_cast<std::uint8_t*>(image.data()));
        cv::Mat bgr;
        cv::cvtColor(rgb, bgr, cv::COLOR_RGB2BGR);
        cv::imshow(m_titles[e], bgr);
    } catch (const cv::Exception&) {
    }
}
