/*
 * Loads a TrueType file and draws its glyphs on demand into a single RGBA atlas. Load prepares the
 * metrics and an empty atlas; GetGlyph then caches one entry per codepoint and calls Bake on a
 * miss, which packs bitmaps left to right in rows. The const methods change the cache, the pen
 * position and the atlas without a lock, so threads sharing a font must synchronize their calls.
 */
#include "platform/ui/font.h"

#include "platform/log/log.h"
#include "platform/scene/asset_database.h"

#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace platform {

struct Font::FontInfo {
    stbtt_fontinfo info;
};

// Defined here because FontInfo must be a complete type where its unique_ptr is destroyed.
Font::~Font() = default;

std::shared_ptr<const Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "font file " + path + " cannot be read";
        return nullptr;
    }
    std::shared_ptr<Font> font(new Font);
    font->path_ = path;
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must stay in
    // place and unchanged as long as info_ is used.
    font->data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    font->info_ = std::make_unique<FontInfo>();
    // An empty file takes the -1 path, so stb never reads from an empty buffer.
    const int offset = font->data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(font->data_.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&font->info_->info, font->data_.data(), offset)) {
        error = "font file " + path + " is not a TrueType font";
        return nullptr;
    }
    // Maps one em to kBakeSize pixels. Metrics, advances and kerning all use this factor, so they
    // come out in pixels at the bake size.
    font->scale_ = stbtt_ScaleForMappingEmToPixels(&font->info_->info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->info_->info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * font->scale_;
    font->descent_ = static_cast<float>(descent) * font->scale_;
    font->lineGap_ = static_cast<float>(gap) * font->scale_;
    font->atlas_.width = kAtlasSize;
    font->atlas_.height = kAtlasSize;
    // White everywhere, coverage in alpha: the quad colour tints it.
    font->atlas_.rgba.assign(static_cast<size_t>(kAtlasSize) * kAtlasSize * 4, 255);
    for (size_t i = 3; i < font->atlas_.rgba.size(); i += 4) font->atlas_.rgba[i] = 0;
    font->atlas_.version = 1;
    return font;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return it->second;
    Glyph glyph;
    // A character that cannot be baked borrows the '?' glyph and its atlas cell. The codepoint
    // test stops endless recursion when the font lacks '?' too; an empty glyph is then cached.
    if (!Bake(codepoint, glyph) && codepoint != U'?') glyph = GetGlyph(U'?');
    return glyphs_.emplace(codepoint, glyph).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&info_->info, static_cast<int>(left), static_cast<int>(right))) *
           scale_;
}

bool Font::Bake(char32_t codepoint, Glyph& glyph) const {
    const int cp = static_cast<int>(codepoint);
    const int index = stbtt_FindGlyphIndex(&info_->info, cp);
    // Index 0 is the font's missing-glyph shape. A space is let through so that it never turns
    // into a question mark.
    if (index == 0 && codepoint != U' ') return false;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->info, index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale_;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info_->info, index, scale_, scale_, &x0, &y0, &x1, &y1);
    const int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return true;  // a space: advance only
    // Starts a new row below the tallest cell of the current one. The extra pixel leaves a gap
    // between cells, so filtered sampling does not pick up a neighbour.
    if (penX_ + w + 1 > kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    // Returns true so that the glyph keeps its advance and text spacing holds, rather than falling
    // back to '?'. GetGlyph caches the result, so this character is not tried again; the flag
    // limits the warning to once per font.
    if (penY_ + h + 1 > kAtlasSize) {
        if (!atlasFull_) Log::Warning("font {}: glyph atlas is full; new characters draw as nothing", path_);
        atlasFull_ = true;
        return true;
    }
    std::vector<unsigned char> bitmap(static_cast<size_t>(w) * h);
    stbtt_MakeGlyphBitmap(&info_->info, bitmap.data(), w, h, w, scale_, scale_, index);
    // stb writes top-down; the atlas is bottom-up like every Image. Atlas row r = top row of the cell.
    const int top = kAtlasSize - 1 - penY_;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Bitmap row 0 goes to atlas row top and later rows go downwards from there; the final
            // + 3 selects the alpha byte.
            const size_t dst = (static_cast<size_t>(top - y) * kAtlasSize + (penX_ + x)) * 4 + 3;
            atlas_.rgba[dst] = bitmap[static_cast<size_t>(y) * w + x];
        }
    }
    const float inv = 1.0f / kAtlasSize;
    // The cell fills rows top - h + 1 to top, and the max edge lies one past the last: with top =
    // 100 and h = 10, v runs from 91 to 101 over the atlas size.
    glyph.uvMin = Vector2(static_cast<float>(penX_) * inv, static_cast<float>(top - h + 1) * inv);
    glyph.uvMax = Vector2(static_cast<float>(penX_ + w) * inv, static_cast<float>(top + 1) * inv);
    // stb measures y downwards from the baseline, so -y1 is the bottom edge with y up. A glyph
    // reaching 20 above and 5 below has y0 = -20 and y1 = 5, giving an offset of -5 and a height
    // of 25.
    glyph.offset = Vector2(static_cast<float>(x0), static_cast<float>(-y1));
    glyph.size = Vector2(static_cast<float>(w), static_cast<float>(h));
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    // Rises with each bitmap written, so a copy made at a lower version can be recognized as
    // stale.
    ++atlas_.version;
    return true;
}

namespace {

// "font:Name" is content/fonts/Name.ttf, else the system's DejaVu file of that name.
std::shared_ptr<const void> LoadFontAsset(const std::string& contentDir, const std::string& name,
                                          std::vector<std::string>& errors) {
    std::string path = contentDir + "/fonts/" + name + ".ttf";
    std::error_code ec;  // a name too long for the file system is simply not there
    if (!std::filesystem::exists(path, ec)) path = "/usr/share/fonts/truetype/dejavu/" + name + ".ttf";
    std::string error;
    auto font = Font::Load(path, error);
    // A failed load adds its message to the list and still returns null to the caller.
    if (!font) errors.push_back(error);
    return font;
}

}  // namespace

GRIDLOCK_REGISTER_ASSET_KIND("font", &LoadFontAsset)

}  // namespace platform
