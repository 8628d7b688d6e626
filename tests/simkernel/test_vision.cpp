// The eye image is degraded by acuity (blur) and contrast sensitivity.
#include "VisionModel.h"

#include <osg/Image>

#include <gtest/gtest.h>

namespace {

VisionImage stripes(int w, int h)
{
    VisionImage img;
    img.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c) img.pixels[(static_cast<size_t>(y) * w + x) * 3 + c] = (x / 4) % 2 ? 200 : 40;
    return img;
}

TEST(Vision, NormalEyeLeavesTheImageAlone)
{
    VisionModel v;
    const VisionImage in = stripes(32, 8);
    ASSERT_TRUE(v.SetInputImage(0, in));
    v.Update(0);
    EXPECT_EQ(v.GetOutputImage(0).pixels, in.pixels);
    EXPECT_DOUBLE_EQ(v.GetBlurSigma(0), 0.0);
}

TEST(Vision, ContrastLossPullsTowardsTheMean)
{
    VisionModel v;
    v.SetContrastSensitivity(1, 0.5);   // a fraction: half the contrast
    ASSERT_TRUE(v.SetInputImage(1, stripes(32, 8)));
    v.Update(1);
    // mean 120; 200 -> 160, 40 -> 80
    EXPECT_EQ(v.GetOutputImage(1).pixels[0], 80);
    EXPECT_EQ(v.GetOutputImage(1).pixels[4 * 3], 160);
    v.SetContrastSensitivity(1, 1.0);   // Pelli-Robson log units: 1.0 of normal 2.0
    EXPECT_DOUBLE_EQ(v.GetContrastFactor(1), 1.0);
    v.SetContrastSensitivity(1, 1.5);
    EXPECT_DOUBLE_EQ(v.GetContrastFactor(1), 0.75);
}

TEST(Vision, LowAcuityBlursButKeepsTheMeanAndRange)
{
    VisionModel v;
    v.SetVisualAcuity(0, 0.1);
    EXPECT_DOUBLE_EQ(v.GetBlurSigma(0), 4.5);
    ASSERT_TRUE(v.SetInputImage(0, stripes(64, 16)));
    v.Update(0);
    const VisionImage& out = v.GetOutputImage(0);
    double sum = 0;
    int lo = 255, hi = 0;
    for (std::uint8_t p : out.pixels) {
        sum += p;
        lo = std::min<int>(lo, p);
        hi = std::max<int>(hi, p);
    }
    EXPECT_NEAR(sum / out.pixels.size(), 120.0, 2.0);
    EXPECT_GT(lo, 40);
    EXPECT_LT(hi, 200);
}

TEST(Vision, OpenGlImagesAreFlippedToTopDownAndBadImagesRefused)
{
    osg::ref_ptr<osg::Image> gl = new osg::Image;
    gl->allocateImage(2, 2, 1, GL_RGB, GL_UNSIGNED_BYTE);
    for (int i = 0; i < 12; ++i) gl->data()[i] = static_cast<unsigned char>(i < 6 ? 10 : 250);   // bottom row dark
    VisionModel v;
    ASSERT_TRUE(v.SetInputImage(0, gl.get()));
    EXPECT_EQ(v.GetInputImage(0).pixels[0], 250);   // top row first
    EXPECT_EQ(v.GetInputImage(0).pixels[6], 10);
    EXPECT_FALSE(v.SetInputImage(0, static_cast<const osg::Image*>(nullptr)));
    osg::ref_ptr<osg::Image> fl = new osg::Image;
    fl->allocateImage(2, 2, 1, GL_RGB, GL_FLOAT);
    EXPECT_FALSE(v.SetInputImage(0, fl.get()));
    VisionImage wrong;
    wrong.width = 3;
    wrong.height = 3;
    EXPECT_FALSE(v.SetInputImage(0, wrong));
    v.SetVisualField(1, 0, 99999);
    int w = 0, h = 0;
    v.GetVisualField(1, w, h);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(h, 4096);
}

}  // namespace
