#pragma once
// A picture prepared for the software rasteriser (Raster.h).
//
// Pixels are kept premultiplied (colour x alpha / 255) in the 0xAARRGGBB
// layout, so blending a pixel over the frame is one multiply of the frame
// and one add. Each row also carries its runs: stretches of fully opaque
// pixels (copied as they are) and of translucent ones (blended), with the
// fully transparent pixels between them left out. Most art is a solid shape
// on nothing, so an unscaled copy touches little more than the shape and
// copies most of it without any arithmetic.
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine::soft {

class SoftImage {
public:
    struct Run {
        std::uint16_t x = 0, length = 0;
        bool opaque = false;
    };

    // From a 32-bit surface with straight (not premultiplied) alpha, in any
    // 32-bit RGBA layout SDL knows. nullptr when the surface cannot be read.
    static std::shared_ptr<const SoftImage> FromSurface(SDL_Surface* surface);
    // From premultiplied 0xAARRGGBB pixels, row after row (tests, generated art).
    SoftImage(int width, int height, std::vector<std::uint32_t> premultiplied);

    // Back to a straight-alpha ARGB8888 surface (the caller frees it);
    // nullptr when it cannot be made. Colours of faint pixels lose a little.
    SDL_Surface* ToSurface() const;

    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::uint32_t* row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width; }
    std::uint32_t at(int x, int y) const { return row(y)[x]; }
    // The runs of row y, in order from the left.
    const Run* runsBegin(int y) const { return m_runs.data() + m_rowRuns[static_cast<size_t>(y)]; }
    const Run* runsEnd(int y) const { return m_runs.data() + m_rowRuns[static_cast<size_t>(y) + 1]; }
    bool opaque() const { return m_opaque; }
    size_t bytes() const;

private:
    void BuildRuns();

    int m_width = 0, m_height = 0;
    std::vector<std::uint32_t> m_pixels;
    std::vector<Run> m_runs;
    std::vector<std::uint32_t> m_rowRuns;  // row y's runs: [m_rowRuns[y], m_rowRuns[y + 1])
    bool m_opaque = false;
};

}  // namespace engine::soft
