/*
 * Lays out and draws a label. Draw decodes the UTF-16 text when it has changed, breaks it into
 * lines, places the block by its alignment and emits one textured quad per visible glyph.
 * Measuring and wrapping work in the font's bake pixels, and a single scale converts them to
 * screen pixels. The decoded text and line list are mutable caches, so two draws of the same label
 * must not run at once.
 */
#include "platform/ui/text.h"

#include "platform/scene/component_registry.h"
#include "platform/scene/fields.h"
#include "platform/ui/ui_draw_context.h"
#include "platform/ui/ui_system.h"

#include <vector>

namespace platform {
namespace {

using Line = Text::Line;

// Decodes UTF-16; a lone surrogate becomes U+FFFD so a half-typed emoji never breaks the line.
void Decode(const std::u16string& s, std::u32string& out) {
    out.clear();
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const char16_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            out.push_back(0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(0xFFFD);
        } else {
            out.push_back(c);
        }
    }
}

// Used for both measuring and drawing, so the aligned width matches where the pen really goes.
// Kerning with the next character is included.
float Advance(const Font& font, const std::u32string& s, size_t i) {
    float a = font.GetGlyph(s[i]).advance;
    if (i + 1 < s.size()) a += font.Kerning(s[i], s[i + 1]);
    return a;
}

// Breaks at '\n' and wraps at spaces once a line passes `maxWidth` (bake pixels).
void BreakLines(const Font& font, const std::u32string& s, float maxWidth, std::vector<Line>& lines) {
    lines.clear();
    Line line;
    size_t lastSpace = std::u32string::npos;
    float widthAtSpace = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == U'\n') {
            line.end = i;
            lines.push_back(line);
            line = Line{i + 1, i + 1, 0};
            lastSpace = std::u32string::npos;
            continue;
        }
        const float a = Advance(font, s, i);
        // A space never starts a wrap itself, so trailing spaces may hang past the edge. Without
        // an earlier space on the line there is nowhere to break, and the word runs on.
        if (s[i] != U' ' && line.width + a > maxWidth && lastSpace != std::u32string::npos) {
            // The breaking space belongs to neither line. With advances of 10, no kerning and
            // maxWidth 40, "aa bb" overflows at the last b: [0, 2) is stored with width 20, and
            // the new line starts at 3.
            lines.push_back(Line{line.begin, lastSpace, widthAtSpace});
            line.begin = lastSpace + 1;
            line.width = 0;
            // The characters already passed since that space move down too, so their width is
            // measured again for the new line.
            for (size_t k = line.begin; k < i; ++k) line.width += Advance(font, s, k);
            lastSpace = std::u32string::npos;
        }
        if (s[i] == U' ') {
            lastSpace = i;
            widthAtSpace = line.width;
        }
        line.width += a;
    }
    // The last line is added even when empty, so the list has at least one entry and Draw can
    // subtract one from its size.
    line.end = s.size();
    lines.push_back(line);
}

}  // namespace

void Text::Describe(Fields& f) {
    Graphic::Describe(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("lineSpacing", lineSpacing);
}

void Text::Draw(UiDrawContext& context, const UiRect& rect, Vector2 pixelScale) const {
    if (text.empty() || fontSize <= 0) return;
    const Font* f = font ? font.get() : context.ui.defaultFont();
    if (!f) return;
    // At 24 units per em and a pixelScale of 2, the factor is 2 * 24 / 48 = 1 screen pixel per
    // bake pixel.
    const Vector2 scale = pixelScale * (static_cast<float>(fontSize) / Font::kBakeSize);
    if (scale.x <= 0 || scale.y <= 0) return;
    if (text != decodedFrom_) {
        decodedFrom_ = text;
        Decode(text, decoded_);
    }
    const std::u32string& s = decoded_;
    BreakLines(*f, s, rect.size().x / scale.x, lines_);
    const std::vector<Line>& lines = lines_;

    // Relies on TextAnchor listing three columns per row, top row first: MiddleRight is 5, giving
    // column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float lineHeight = f->lineHeight() * lineSpacing * scale.y;
    // lineSpacing counts only between baselines; the block's outer edges are the first line's
    // ascent and the last line's descent.
    const float blockHeight =
        lineHeight * static_cast<float>(lines.size() - 1) + (f->ascent() - f->descent()) * scale.y;
    float top = rect.max.y;
    if (row == 1) top = rect.center().y + blockHeight * 0.5f;
    if (row == 2) top = rect.min.y + blockHeight;
    float baseline = top - f->ascent() * scale.y;

    for (const Line& line : lines) {
        const float width = line.width * scale.x;
        float pen = rect.min.x;
        if (column == 1) pen = rect.center().x - width * 0.5f;
        if (column == 2) pen = rect.max.x - width;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph& g = f->GetGlyph(s[i]);
            if (g.size.x > 0) {
                UiRect q;
                q.min = Vector2(pen + g.offset.x * scale.x, baseline + g.offset.y * scale.y);
                q.max = q.min + g.size * scale;
                context.Quad(q, color, &f->atlas(), g.uvMin, g.uvMax);
            }
            // The pen moves on even for glyphs without a bitmap, which is how spaces take up room.
            pen += Advance(*f, s, i) * scale.x;
        }
        baseline -= lineHeight;
    }
}

GRIDLOCK_REGISTER_COMPONENT(Text)

}  // namespace platform
