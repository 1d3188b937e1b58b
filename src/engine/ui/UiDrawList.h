#pragma once
// What the canvas hands the painter each frame: textured triangles in screen
// pixels, in drawing order, each command with its colour and clip.
//
// Positions are screen pixels with the origin at the bottom-left (the same
// space as pointer positions); texture coordinates are fractions of the
// whole picture from its top-left corner. A quad command has four vertices,
// bottom-left, bottom-right, top-right, top-left, which lets the painter use
// a plain unscaled copy when the quad is axis-aligned.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawItem.h"

namespace engine::ui {

struct TextImage;

struct UiVertex {
    Vec2 position;
    Vec2 uv;
};

struct UiDrawCommand {
    enum class Source : std::uint8_t { Plain, Art, Text };
    Source source = Source::Plain;
    TextureId art = kNoTexture;
    // Pixel size the whole picture is rasterised at.
    int rasterWidth = 0, rasterHeight = 0;
    std::shared_ptr<const TextImage> text;
    Color color = Color::White();  // final colour, group alpha included
    bool clipped = false;
    Rect clip{};  // screen pixels
    bool quad = false;
    // A masked picture: the first four vertices are the whole picture's quad,
    // the rest a polygon (indexed triangles) saying which part shows. Drawn
    // axis-aligned it is copied row band by row band under clip rectangles,
    // so the shown part matches an unmasked copy pixel for pixel.
    bool masked = false;
    int firstVertex = 0, vertexCount = 0;
    int firstIndex = 0, indexCount = 0;  // unused for quads
};

class UiDrawList {
public:
    void Clear() {
        m_vertices.clear();
        m_indices.clear();
        m_commands.clear();
    }
    // Starts a command; the vertices and indices added next belong to it.
    UiDrawCommand& Begin(const UiDrawCommand& prototype) {
        m_commands.push_back(prototype);
        UiDrawCommand& c = m_commands.back();
        c.firstVertex = static_cast<int>(m_vertices.size());
        c.firstIndex = static_cast<int>(m_indices.size());
        c.vertexCount = c.indexCount = 0;
        return c;
    }
    void AddVertex(Vec2 position, Vec2 uv) {
        m_vertices.push_back({position, uv});
        ++m_commands.back().vertexCount;
    }
    // Index relative to the command's first vertex.
    void AddIndex(int i) {
        m_indices.push_back(i);
        ++m_commands.back().indexCount;
    }
    void CancelLast() {
        if (m_commands.empty()) return;
        const UiDrawCommand& c = m_commands.back();
        m_vertices.resize(static_cast<size_t>(c.firstVertex));
        m_indices.resize(static_cast<size_t>(c.firstIndex));
        m_commands.pop_back();
    }

    const std::vector<UiVertex>& vertices() const { return m_vertices; }
    const std::vector<int>& indices() const { return m_indices; }
    const std::vector<UiDrawCommand>& commands() const { return m_commands; }
    size_t size() const { return m_commands.size(); }

private:
    std::vector<UiVertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<UiDrawCommand> m_commands;
};

}  // namespace engine::ui
