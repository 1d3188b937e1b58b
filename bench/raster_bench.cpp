// The software rasteriser's operations on one thread, on a 1280x720 frame:
// what one band of a frame costs per picture kind. Pictures are made here
// (a disc with a soft edge), so the figures do not depend on the art.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/render/soft/Raster.h"
#include "engine/render/soft/SoftCanvas.h"

using namespace engine::soft;

namespace {

SoftImage Disc(int size) {
    std::vector<std::uint32_t> px(static_cast<size_t>(size) * size);
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double d = std::hypot(x + 0.5 - r, y + 0.5 - r);
            const double cover = std::clamp(r - d, 0.0, 1.0);
            const auto a = static_cast<std::uint32_t>(cover * 255);
            px[static_cast<size_t>(y) * size + x] = (a << 24) | ((a * 200 / 255) << 16) | ((a * 120 / 255) << 8);
        }
    return SoftImage(size, size, std::move(px));
}

struct Frame {
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(1280 * 720, 0xFF336699u);
    Target target{pixels.data(), 1280, 1280, 720};
    PixelRect all{0, 0, 1280, 720};
};

// Times one drawing call of a 128-pixel disc onto a 1280x720 frame;
// `pixels` is how many frame pixels one call covers.
template <class Draw>
void TimeDraw(benchmark::State& state, long pixels, Draw draw) {
    Frame f;
    const SoftImage disc = Disc(128);
    for (auto _ : state) {
        draw(f, disc);
        benchmark::DoNotOptimize(f.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * pixels);
}

void BM_CopyUnscaled(benchmark::State& state) {
    TimeDraw(state, 128 * 128, [](Frame& f, const SoftImage& disc) {
        Copy(f.target, f.all, disc, {0, 0, 128, 128}, 300, 200, Tint{}, Blend::Alpha);
    });
}
BENCHMARK(BM_CopyUnscaled);

void BM_CopyTinted(benchmark::State& state) {
    TimeDraw(state, 128 * 128, [](Frame& f, const SoftImage& disc) {
        Copy(f.target, f.all, disc, {0, 0, 128, 128}, 300, 200, Tint{255, 200, 200, 180}, Blend::Alpha);
    });
}
BENCHMARK(BM_CopyTinted);

void BM_RotatedQuad(benchmark::State& state) {
    const float c = std::cos(0.5f) * 128, s = std::sin(0.5f) * 128;
    const Vertex q[4] = {{300, 300, 0, 0}, {300 + c, 300 + s, 1, 0}, {300 + c - s, 300 + s + c, 1, 1},
                         {300 - s, 300 + c, 0, 1}};
    TimeDraw(state, 128 * 128,
             [&q](Frame& f, const SoftImage& disc) { Parallelogram(f.target, f.all, &disc, q, Tint{}, Blend::Alpha); });
}
BENCHMARK(BM_RotatedQuad);

void BM_Stretched(benchmark::State& state) {
    TimeDraw(state, 150 * 150, [](Frame& f, const SoftImage& disc) {
        CopyScaled(f.target, f.all, disc, {0, 0, 128, 128}, {300, 200, 450, 350}, Tint{}, Blend::Alpha);
    });
}
BENCHMARK(BM_Stretched);

// A frame's worth: a full-screen opaque layer and 400 pictures, drawn by a
// canvas with the drawing threads this machine suggests.
void BM_CanvasFrame(benchmark::State& state) {
    Frame f;
    auto sky = std::make_shared<SoftImage>(1280, 720, std::vector<std::uint32_t>(1280 * 720, 0xFF88AACCu));
    auto disc = std::make_shared<SoftImage>(Disc(96));
    SoftCanvas canvas(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        canvas.Begin(f.target);
        canvas.Copy(sky, {0, 0, 1280, 720}, {0, 0, 1280, 720}, Tint{}, Blend::Copy);
        for (int i = 0; i < 400; ++i) {
            const int x = (i * 97) % 1200, y = (i * 53) % 640;
            canvas.Copy(disc, {0, 0, 96, 96}, {x, y, x + 96, y + 96}, Tint{}, Blend::Alpha);
        }
        canvas.Flush();
        benchmark::DoNotOptimize(f.pixels.data());
    }
}
BENCHMARK(BM_CanvasFrame)->Arg(0)->Arg(3)->Arg(7)->UseRealTime();

}  // namespace
