// Draws the UI canvases: images (plain, nine-sliced, filled horizontally, vertically or
// radially) and texts, from one atlas that holds every sprite and glyph, so a whole HUD is a
// single draw call.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/internal/Font.h"
#include "engine/render/internal/Gl.h"

namespace qf {
class Text;
struct UiCanvasDraw;
struct UiDrawItem;
struct RenderStats;
struct Sprite;
}  // namespace qf

namespace qf::internal {

class UiRenderer {
public:
    bool Init(std::string& error);
    ~UiRenderer();
    bool LoadFonts(const std::string& regular, const std::string& bold, std::string& error);

    void Render(const std::vector<UiCanvasDraw>& canvases, int width, int height, RenderStats& stats);

    // A packed block of the atlas.
    struct Region {
        Vector2 uv0{0}, uv1{0};  // uv0 at the top-left texel
        Vector2 size{0};         // texels
        Vector4 border{0};
        float pixelsPerUnit = 1;
    };

private:
    struct Glyph {
        Region region;
        Vector2 offset{0};  // bake pixels, y down, from the pen to the top-left corner
        float advance = 0;
        bool hasBitmap = false;
    };
    struct FontFace {
        std::shared_ptr<const BakedFont> baked;
        std::vector<Glyph> latin;                       // codepoints 0..255
        std::vector<std::pair<uint32_t, Glyph>> extra;  // sorted by codepoint
        const Glyph* Find(uint32_t cp) const;
    };
    struct Vertex {
        Vector2 position;
        Vector2 uv;
        uint32_t color;  // RGBA bytes
        float mode;
    };
    struct LineSpan {
        size_t begin, end;
        float width;
    };

    void RebuildAtlas();
    void AddImage(const UiDrawItem& item);
    void AddSliced(const UiDrawItem& item, const Region& r);
    void AddFilled(const UiDrawItem& item, const Region& r);
    void AddRadial(const UiDrawItem& item, const Region& r);
    void AddText(const UiDrawItem& item);
    // The quads of the broken lines of a text, in one colour and mode (letters or their rim).
    void GlyphQuads(const Text& t, const FontFace& face, float scale, float top, float lineHeight, int column,
                    const UiDrawItem& item, uint32_t color, float mode);
    void Quad(Vector2 p0, Vector2 p1, Vector2 uv0, Vector2 uv1, uint32_t color, float mode);
    const Region& SpriteRegion(const std::string& name);
    float Measure(const FontFace& face, const std::string& text, size_t begin, size_t end, float scale) const;
    void BreakLines(const FontFace& face, const std::string& text, float scale, float maxWidth);

    GLuint program = 0;
    GLint screenSizeUniform = -1, atlasUniform = -1;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLuint atlas = 0;
    int atlasSize = 0;
    uint64_t atlasSpriteVersion = 0;
    bool atlasDirty = true;
    FontFace regular, bold;
    std::map<std::string, Region, std::less<>> sprites;
    Region whiteRegion;
    std::vector<std::string> warnedSprites;
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<LineSpan> lines;
    size_t vertexCapacity = 0, indexCapacity = 0;
};

}  // namespace qf::internal
