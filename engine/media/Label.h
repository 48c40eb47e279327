#pragma once

// One line of text in a TTF font named by file ("arial.ttf"), drawn
// in a text colour, optionally with an outline of its own colour and width around each glyph.
// The text is rendered into a bitmap whenever the string or the style changes, never per
// frame; the label's content size is the size of that bitmap (the outline included), and its
// anchor point is the centre. The node's colour and opacity tint the rendered text as they
// tint a sprite.
//
// A missing or unreadable font is not an error the game sees: the label measures 0 x 0 and
// draws nothing, and one log line names the file (once per name for the run). An empty
// string measures 0 x 0 too.

#include "engine/core/Color.h"
#include "engine/media/Bitmap.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Label : public Node {
public:
    // fontSize is the font's point size, in design points.
    static Ref<Label> create(const std::string& text, const std::string& fontFile, float fontSize);

    const std::string& string() const { return m_text; }
    void setString(const std::string& text);

    void setTextColor(Color4B color);

    // An outline `width` points wide in `color`; width 0 removes it.
    void setOutline(Color4B color, int width);
    Color4B outlineColor() const { return m_outlineColor; }
    int outlineWidth() const { return m_outlineWidth; }

    // The rendered text; null when there is nothing to draw.
    const Bitmap* bitmap() const { return m_bitmap.get(); }

protected:
    Label(const std::string& text, const std::string& fontFile, float fontSize);

private:
    void render();

    std::string m_text;
    std::string m_fontFile;
    float m_fontSize;
    Color4B m_textColor{255, 255, 255, 255};
    Color4B m_outlineColor{0, 0, 0, 255};
    int m_outlineWidth = 0;
    Ref<Bitmap> m_bitmap;
};

// Fonts stay open once used. The platform closes them before it shuts SDL down; a label made
// afterwards opens its font again.
void closeFonts();

} // namespace engine
