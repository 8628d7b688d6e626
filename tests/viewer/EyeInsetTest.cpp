// The eye windows' picture: the lenses of the off-screen images and the inset
// pasted into the whole field, without any drawing.
#include "EyeRenderTargets.h"
#include "FovealInset.h"

#include "VisionImage.h"
#include "VisionModel.h"

#include <gtest/gtest.h>

namespace {

// 2 atan(tan 30 / 50) = 1.323131 degrees (by hand).
TEST(EyeRenderTargets, InsetLensAndTheBlurItMakesVisible)
{
    EXPECT_NEAR(EyeRenderTargets::InsetFieldOfView(60.0), 1.323131, 1e-5);
    VisionModel whole, inset;
    whole.SetVisualField(0, EyeRenderTargets::kWidth, EyeRenderTargets::kHeight);
    inset.SetVisualField(0, EyeRenderTargets::kInsetWidth, EyeRenderTargets::kInsetHeight);
    inset.SetFieldOfView(0, EyeRenderTargets::InsetFieldOfView(60.0));
    // 256 / tan 30 * pi / 180 = 7.73888 and 96 / tan(0.661565) * pi / 180 = 145.104 px/degree.
    EXPECT_NEAR(whole.GetPixelsPerDegree(0), 7.73888, 1e-4);
    EXPECT_NEAR(inset.GetPixelsPerDegree(0), 145.104, 1e-2);
    // Acuity 0.4: sigma 0.5 * sqrt(2.5^2 - 1) = 1.14564 arcmin: 0.148 px in the
    // whole field (the model leaves blurs under 0.2 px out), 2.771 px in the inset.
    whole.SetVisualAcuity(0, 0.4);
    inset.SetVisualAcuity(0, 0.4);
    EXPECT_NEAR(whole.GetBlurSigma(0), 0.14777, 1e-4);
    EXPECT_NEAR(inset.GetBlurSigma(0), 2.77062, 1e-3);
}

VisionImage filled(int w, int h, std::uint8_t v)
{
    VisionImage img;
    img.resize(w, h);
    std::fill(img.pixels.begin(), img.pixels.end(), v);
    return img;
}

std::uint8_t at(const VisionImage& img, int x, int y) { return img.pixels[(static_cast<size_t>(y) * img.width + x) * 3]; }

TEST(FovealInset, PastedBottomRightAndItsFieldOutlined)
{
    const VisionImage whole = filled(64, 48, 10), inset = filled(16, 12, 200);
    VisionImage out;
    FovealInset::Compose(whole, inset, 4.0, out);
    ASSERT_EQ(out.width, 64);
    ASSERT_EQ(out.height, 48);
    // Inset from (64 - 16 - 2, 48 - 12 - 2) = (46, 34) to the frame's inner edge.
    EXPECT_EQ(at(out, 46, 34), 200);
    EXPECT_EQ(at(out, 61, 45), 200);
    for (int b : {44, 45}) EXPECT_TRUE(at(out, b, 40) == 0 || at(out, b, 40) == 255) << b;   // the frame
    EXPECT_EQ(at(out, 43, 40), 10);
    // The magnified part: 16 / 4 by 12 / 4 = 4 x 3 px at (30, 22), outlined around.
    int x, y, w, h;
    FovealInset::OutlineRect(whole, inset, 4.0, x, y, w, h);
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 22);
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 3);
    for (int i = 30; i < 34; ++i)
        for (int j = 22; j < 25; ++j) EXPECT_EQ(at(out, i, j), 10) << i << "," << j;   // left as seen
    EXPECT_NE(at(out, 29, 21), 10);
    EXPECT_NE(at(out, 34, 25), 10);
    EXPECT_EQ(at(out, 0, 0), 10);

    // No room for it, or no inset: the whole field alone.
    FovealInset::Compose(whole, filled(62, 12, 200), 4.0, out);
    EXPECT_EQ(out.pixels, whole.pixels);
    FovealInset::Compose(whole, VisionImage(), 4.0, out);
    EXPECT_EQ(out.pixels, whole.pixels);
}

}  // namespace
