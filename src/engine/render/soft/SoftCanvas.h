#pragma once
// Draws a frame with the software rasteriser on several threads.
//
// Drawing calls are recorded in order; Flush replays them over horizontal
// bands of the frame, the bands shared out among worker threads. Every band
// replays the whole list clipped to its rows, so the picture is exactly the
// one a single thread would draw, in the same order, whatever the number of
// threads.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/soft/BandWorkers.h"
#include "engine/render/soft/Raster.h"

namespace engine::soft {

class SoftCanvas {
public:
    // `threads` extra drawing threads (BandWorkers::SuggestedThreads()).
    explicit SoftCanvas(int threads);

    // Starts recording for a frame. The pixels must stay valid until Flush.
    void Begin(const Target& target);
    const Target& target() const { return m_target; }
    // Later calls draw only inside `clip` (nullopt: the whole frame).
    void SetClip(std::optional<PixelRect> clip);

    void Fill(const PixelRect& rect, Tint color, Blend blend);
    // At its own size when source and dest have the same size, else stretched.
    void Copy(std::shared_ptr<const SoftImage> image, const PixelRect& source, const PixelRect& dest, Tint tint,
              Blend blend);
    // Raster.h's Parallelogram; `image` may be null (a plain fill in the tint).
    void Quad(std::shared_ptr<const SoftImage> image, const Vertex (&corners)[4], Tint tint, Blend blend);
    // Raster.h's Triangle; `image` may be null.
    void Triangle(std::shared_ptr<const SoftImage> image, const Vertex (&corners)[3], Tint tint, Blend blend);

    // Draws everything recorded since Begin (or the last Flush) and forgets it.
    void Flush();
    size_t pending() const { return m_ops.size(); }
    int threads() const { return m_workers.threads(); }

private:
    enum class Kind : std::uint8_t { Fill, Copy, Stretch, Quad, Triangle };
    struct Op {
        Kind kind;
        Blend blend;
        Tint tint;
        PixelRect clip;      // already cut to the frame
        int rowsFrom, rowsTo;  // rows it can touch, for skipping bands
        PixelRect source, dest;
        Vertex corners[4];  // a triangle uses the first three
        std::shared_ptr<const SoftImage> image;
    };
    void Add(Op op, int rowsFrom, int rowsTo);
    void AddShape(Kind kind, std::shared_ptr<const SoftImage> image, const Vertex* corners, int count, Tint tint,
                  Blend blend);
    void Replay(int band);

    BandWorkers m_workers;
    Target m_target;
    PixelRect m_clip;
    std::vector<Op> m_ops;
    int m_bandRows = 16;
};

}  // namespace engine::soft
