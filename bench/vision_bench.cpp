// The eye-vision model on two 640 x 480 eye images per frame with every
// degradation on: colour vision, glare from a bright source, blur, contrast
// loss and blind spots (what the viewer runs after each frame).
#include "ColorVision.h"
#include "ScotomaField.h"
#include "VisionModel.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

VisionImage kitchenLike(int w, int h)
{
    VisionImage img;
    img.resize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = img.data() + (static_cast<size_t>(y) * w + x) * 3;
            p[0] = static_cast<std::uint8_t>((x * 7 + y * 3) % 200 + 30);
            p[1] = static_cast<std::uint8_t>((x / 8 % 2) ? 180 : 60);
            p[2] = static_cast<std::uint8_t>((y / 16 % 2) ? 140 : 40);
            if (x > 400 && x < 460 && y > 40 && y < 80) p[0] = p[1] = p[2] = 255;   // a lamp
        }
    return img;
}

void configure(VisionModel& v, bool everything)
{
    ScotomaField::BlindSpotValues b;
    b.count = 4;
    b.area = 0.4;
    b.size = 0.2;
    b.opacityMin = 0.41;
    b.opacityMax = 0.92;
    for (int eye = 0; eye < 2; ++eye) {
        v.SetVisualField(eye, 640, 480);
        if (!everything) continue;
        v.SetVisualAcuity(eye, 0.1);
        v.SetContrastSensitivity(eye, 0.6);
        v.SetGlareTolerance(eye, 0.5);
        v.SetColorVision(eye, ColorVision(ColorVision::eTritan, 0.4));
        ScotomaField f;
        f.Place(b, 42 + static_cast<std::uint64_t>(eye));
        v.SetScotomas(eye, f);
    }
}

void runFrames(benchmark::State& state, bool everything)
{
    VisionModel v;
    configure(v, everything);
    const VisionImage img = kitchenLike(640, 480);
    v.SetInputImage(0, img);
    v.SetInputImage(1, img);
    v.Update(0);   // the blind-spot masks are built once per field
    v.Update(1);
    for (auto _ : state) {
        v.SetInputImage(0, img);
        v.SetInputImage(1, img);
        v.Update(0);
        v.Update(1);
        benchmark::DoNotOptimize(v.GetOutputImage(1).pixels.data());
    }
}

void BM_TwoEyes640x480Everything(benchmark::State& state) { runFrames(state, true); }

// What the eye windows do per frame: both whole fields at 640 x 512 and both
// foveal insets (240 x 192 at 1.32 degrees, taking the whole field's veil and
// mean), every degradation on.
void BM_EyeWindowsWithInsetsEverything(benchmark::State& state)
{
    VisionModel whole, inset;
    configure(whole, true);
    configure(inset, true);
    const VisionImage img = kitchenLike(640, 512), small = kitchenLike(240, 192);
    for (int eye = 0; eye < 2; ++eye) {
        whole.SetVisualField(eye, 640, 512);
        inset.SetVisualField(eye, 240, 192);
        inset.SetFieldOfView(eye, 1.3231);
    }
    for (auto _ : state) {
        for (int eye = 0; eye < 2; ++eye) {
            whole.SetInputImage(eye, img);
            whole.Update(eye);
            inset.SetInputImage(eye, small);
            inset.SetSurround(eye, whole.GetMeanLuminance(eye), whole.GetCentreVeil(eye));
            inset.Update(eye);
        }
        benchmark::DoNotOptimize(inset.GetOutputImage(1).pixels.data());
    }
}
void BM_TwoEyes640x480NormalEyes(benchmark::State& state) { runFrames(state, false); }

}  // namespace

BENCHMARK(BM_TwoEyes640x480Everything)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_EyeWindowsWithInsetsEverything)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_TwoEyes640x480NormalEyes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
