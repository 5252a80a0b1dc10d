#pragma once

#include "platform/math/types.h"
#include "platform/render/image.h"
#include "platform/scene/asset_ref.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

// A TrueType font with a glyph atlas. Glyphs are rasterised once, at kBakeSize pixels, the first time a text
// asks for them, and drawn scaled; the atlas image's version changes whenever a glyph is added.
//
// The atlas is a cache filled while drawing, so a font shared as a const asset still grows it (mutable).
class Font {
  public:
    static constexpr float kBakeSize = 48;  // pixels per em in the atlas
    static constexpr int kAtlasSize = 1024;

    struct Glyph {
        Vector2 uvMin{0, 0};
        Vector2 uvMax{0, 0};
        Vector2 offset{0, 0};  // bottom-left of the bitmap from the pen on the baseline, bake pixels, y up
        Vector2 size{0, 0};    // bitmap size, bake pixels (zero for spaces)
        float advance = 0;     // bake pixels
    };

    // nullptr and a message naming `path` when the file cannot be read or is not a font.
    static std::shared_ptr<const Font> Load(const std::string& path, std::string& error);
    ~Font();

    const std::string& path() const { return path_; }
    // In bake pixels; descent is negative.
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }

    const Glyph& GetGlyph(char32_t codepoint) const;
    float Kerning(char32_t left, char32_t right) const;
    const Image& atlas() const { return atlas_; }

  private:
    Font() = default;
    bool Bake(char32_t codepoint, Glyph& glyph) const;

    struct FontInfo;
    std::string path_;
    std::vector<unsigned char> data_;
    std::unique_ptr<FontInfo> info_;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    mutable Image atlas_;
    mutable std::unordered_map<char32_t, Glyph> glyphs_;
    mutable int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    mutable bool atlasFull_ = false;
};

template <>
struct AssetTraits<Font> {
    static constexpr const char* kind = "font";
};

}  // namespace platform
