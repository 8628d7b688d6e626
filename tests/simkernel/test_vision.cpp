// The eye image is degraded by acuity (blur) and contrast sensitivity.
#include "ScotomaField.h"
#include "VisionModel.h"

#include <osg/Image>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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

TEST(Vision, ContrastLossPullsTowardsTheMeanInLinearLight)
{
    VisionModel v;
    v.SetContrastSensitivity(1, 0.5);   // a fraction: half the contrast
    ASSERT_TRUE(v.SetInputImage(1, stripes(32, 8)));
    v.Update(1);
    // sRGB 200 and 40 are 0.57758 and 0.02122 in linear light, mean 0.29940;
    // halfway to the mean: 0.43849 -> 177 and 0.16031 -> 111 (by hand).
    EXPECT_EQ(v.GetOutputImage(1).pixels[0], 111);
    EXPECT_EQ(v.GetOutputImage(1).pixels[4 * 3], 177);
    v.SetContrastSensitivity(1, 1.0);   // Pelli-Robson log units: 1.0 of normal 2.0
    EXPECT_DOUBLE_EQ(v.GetContrastFactor(1), 1.0);
    v.SetContrastSensitivity(1, 1.5);
    EXPECT_DOUBLE_EQ(v.GetContrastFactor(1), 0.75);
}

struct BlurCase {
    const char* name;
    int height;
    double fovDeg;
    double pixelsPerDegree;   // (h / 2) / tan(fov / 2) * pi / 180, by hand
};

class BlurWidth : public ::testing::TestWithParam<BlurCase> {};

// Acuity 0.1: MAR 10 arcmin, sigma 0.5 * sqrt(10^2 - 1) = 4.97494 arcmin =
// 0.0829156 degrees, whatever the image; in pixels it follows the camera.
TEST_P(BlurWidth, ScalesWithPixelsPerDegree)
{
    const BlurCase& c = GetParam();
    VisionModel v;
    v.SetVisualField(0, c.height * 5 / 4, c.height);
    v.SetFieldOfView(0, c.fovDeg);
    v.SetVisualAcuity(0, 0.1);
    EXPECT_NEAR(v.GetPixelsPerDegree(0), c.pixelsPerDegree, 1e-9);
    EXPECT_NEAR(v.GetBlurSigmaDeg(0), 0.0829156198, 1e-9);
    EXPECT_NEAR(v.GetBlurSigma(0), 0.0829156198 * c.pixelsPerDegree, 1e-8);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlurWidth,
                         ::testing::Values(BlurCase{"Small160", 160, 60.0, 2.4183991523},
                                           BlurCase{"Three480", 480, 60.0, 7.2551974569},
                                           BlurCase{"Narrow480", 480, 20.0, 23.7558097346}),
                         [](const ::testing::TestParamInfo<BlurCase>& i) { return std::string(i.param.name); });

TEST(Vision, LowAcuityBlursButKeepsTheMeanAndRange)
{
    VisionModel v;
    v.SetVisualAcuity(0, 0.05);   // sigma 0.166 deg; 10 degrees over 480 pixels: 7.9 pixels
    v.SetFieldOfView(0, 10.0);
    ASSERT_TRUE(v.SetInputImage(0, stripes(64, 480)));
    v.Update(0);
    const VisionImage& out = v.GetOutputImage(0);
    int lo = 255, hi = 0;
    for (std::uint8_t p : out.pixels) {
        lo = std::min<int>(lo, p);
        hi = std::max<int>(hi, p);
    }
    EXPECT_GT(lo, 40);
    EXPECT_LT(hi, 200);
    // A normal eye sees no blur at all.
    EXPECT_DOUBLE_EQ(VisionModel().GetBlurSigma(0), 0.0);
}

TEST(Vision, BlindSpotsDarkenTheirPartOfTheImage)
{
    // One fully opaque spot of radius 6 degrees at the centre of a 60-degree view.
    ScotomaField::BlindSpotValues c;
    c.count = 1;
    c.area = 0.0001;
    c.size = 0.2;
    c.opacityMin = c.opacityMax = 1.0;
    ScotomaField f;
    f.Place(c, 3);
    VisionModel v;
    v.SetScotomas(0, f);
    VisionImage grey;
    grey.resize(200, 160);
    std::fill(grey.pixels.begin(), grey.pixels.end(), 180);
    ASSERT_TRUE(v.SetInputImage(0, grey));
    v.Update(0);
    const VisionImage& out = v.GetOutputImage(0);
    auto at = [&](int x, int y) { return out.pixels[(static_cast<size_t>(y) * 200 + x) * 3]; };
    EXPECT_LT(at(100, 80), 30);     // the centre is dark
    EXPECT_EQ(at(5, 5), 180);       // the corner untouched
    // 6 degrees is 138.56 * tan(6 deg) = 14.6 pixels: 20 pixels out is clear.
    EXPECT_EQ(at(120, 80), 180);
}

TEST(Vision, GlareVeilGrowsNearBrightSourcesAndOnlyForGlareSensitiveEyes)
{
    VisionImage img;
    img.resize(320, 240);
    std::fill(img.pixels.begin(), img.pixels.end(), 60);
    for (int y = 100; y < 140; ++y)
        for (int x = 20; x < 60; ++x)
            for (int ch = 0; ch < 3; ++ch) img.pixels[(static_cast<size_t>(y) * 320 + x) * 3 + ch] = 255;
    VisionModel v;
    v.SetInputImage(0, img);
    v.SetInputImage(1, img);
    v.SetGlareTolerance(1, 0.5);
    EXPECT_DOUBLE_EQ(v.GetGlareGain(0), 0.0);
    EXPECT_DOUBLE_EQ(v.GetGlareGain(1), 10.0);
    v.Update(0);
    v.Update(1);
    auto at = [](const VisionImage& o, int x) { return o.pixels[(static_cast<size_t>(120) * 320 + x) * 3]; };
    EXPECT_EQ(at(v.GetOutputImage(0), 100), 60);
    EXPECT_GT(at(v.GetOutputImage(1), 80), at(v.GetOutputImage(1), 200));
    EXPECT_GT(at(v.GetOutputImage(1), 200), 60);
}

// An inset of a wider view takes the wider view's veil and adaptation: a
// grey of sRGB 128 (0.215861 linear) under a veil of 0.1, its contrast halved
// about a mean of 0.5, is (0.215861 + 0.1) * 0.5 + 0.25 = 0.407930 linear,
// sRGB 171.13 -> 171 (by hand); the inset's own lamp adds no veil of its own.
TEST(Vision, InsetTakesTheVeilAndMeanOfItsSurround)
{
    VisionImage img;
    img.resize(160, 160);
    std::fill(img.pixels.begin(), img.pixels.end(), 128);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            for (int ch = 0; ch < 3; ++ch) img.pixels[(static_cast<size_t>(y) * 160 + x) * 3 + ch] = 255;
    VisionModel v;
    v.SetContrastSensitivity(0, 0.5);
    v.SetGlareTolerance(0, 0.5);
    EXPECT_FALSE(v.SetSurround(0, -0.1, 0.1));
    EXPECT_FALSE(v.SetSurround(0, 0.5, std::nan("")));
    EXPECT_FALSE(v.HasSurround(0));
    ASSERT_TRUE(v.SetSurround(0, 0.5, 0.1));
    ASSERT_TRUE(v.SetInputImage(0, img));
    v.Update(0);
    const VisionImage& out = v.GetOutputImage(0);
    for (int x : {20, 80, 159}) EXPECT_EQ(out.pixels[(static_cast<size_t>(150) * 160 + x) * 3], 171) << x;
    EXPECT_NEAR(v.GetCentreVeil(0), 0.1, 1e-7);
    EXPECT_NEAR(v.GetMeanLuminance(0), 0.5, 1e-7);
    // Back to its own image: the lamp's veil brightens its neighbourhood more.
    v.ClearSurround(0);
    v.Update(0);
    EXPECT_GT(out.pixels[(static_cast<size_t>(20) * 160 + 20) * 3], out.pixels[(static_cast<size_t>(150) * 160 + 150) * 3]);
}

// The veil at the image centre from one lamp cell, by Stiles-Holladay: 160 x
// 160 pixels at 60 degrees, f = 80 / tan 30 = 138.564 px, 2.41840 px/degree,
// a pixel 5.20833e-5 sr. A white 16 x 16 cell centred 24 px right and 8 px
// down of the centre: E = 256 * 100 (a source's gain) * 5.20833e-5 = 1.33333,
// theta = atan(25.298 / 138.564) = 10.3468 degrees; glare tolerance 0.5
// gives k = 10 * (1 / 0.5 - 1) = 10, veil = 10 * 1.33333 / 10.3468^2 = 0.124546.
TEST(Vision, CentreVeilOfOneLampByHand)
{
    VisionImage img;
    img.resize(160, 160);
    std::fill(img.pixels.begin(), img.pixels.end(), 0);
    for (int y = 80; y < 96; ++y)
        for (int x = 96; x < 112; ++x)
            for (int ch = 0; ch < 3; ++ch) img.pixels[(static_cast<size_t>(y) * 160 + x) * 3 + ch] = 255;
    VisionModel v;
    v.SetGlareTolerance(1, 0.5);
    ASSERT_TRUE(v.SetInputImage(1, img));
    v.Update(1);
    EXPECT_NEAR(v.GetCentreVeil(1), 0.124546, 0.124546 * 0.01);
    EXPECT_DOUBLE_EQ(v.GetMeanLuminance(1), 0.0);   // normal contrast: no pivot
    VisionModel normal;
    ASSERT_TRUE(normal.SetInputImage(1, img));
    normal.Update(1);
    EXPECT_DOUBLE_EQ(normal.GetCentreVeil(1), 0.0);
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
