#include "engine/media/Label.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <map>

namespace engine {

namespace {

// Open fonts by file and point size. Opening a font parses the whole file, so a label that
// changes its text every frame (a percentage counter) must not reopen it.
std::map<std::pair<std::string, int>, TTF_Font*>& openFonts() {
    static std::map<std::pair<std::string, int>, TTF_Font*> fonts;
    return fonts;
}

void reportOnce(const std::string& name, const char* reason) {
    warnOnce("media", "font " + name, "font " + name + ": " + reason);
}

TTF_Font* font(const std::string& file, int pointSize) {
    auto& fonts = openFonts();
    const auto key = std::make_pair(file, pointSize);
    if (auto it = fonts.find(key); it != fonts.end())
        return it->second;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        reportOnce(file, TTF_GetError());
        return nullptr;
    }
    const std::string path = resolveAssetPath(file);
    if (path.empty()) {
        reportOnce(file, "not found");
        return nullptr;
    }
    TTF_Font* opened = TTF_OpenFont(path.c_str(), pointSize);
    if (!opened) {
        reportOnce(file, TTF_GetError());
        return nullptr;
    }
    fonts.emplace(key, opened);
    return opened;
}

SDL_Color toSdl(Color4B c) {
    return {c.r, c.g, c.b, c.a};
}

SDL_Surface* renderText(TTF_Font* font, const std::string& text, Color4B color) {
    return TTF_RenderUTF8_Blended(font, text.c_str(), toSdl(color));
}

} // namespace

Ref<Label> Label::create(const std::string& text, const std::string& fontFile, float fontSize) {
    return Ref<Label>(new Label(text, fontFile, fontSize));
}

Label::Label(const std::string& text, const std::string& fontFile, float fontSize)
    : m_text(text), m_fontFile(fontFile), m_fontSize(fontSize) {
    setAnchorPoint({0.5f, 0.5f});
    render();
}

void Label::setString(const std::string& text) {
    if (text == m_text)
        return;
    m_text = text;
    render();
}

void Label::setTextColor(Color4B color) {
    if (color == m_textColor)
        return;
    m_textColor = color;
    render();
}

void Label::setOutline(Color4B color, int width) {
    width = std::max(0, width);
    if (color == m_outlineColor && width == m_outlineWidth)
        return;
    m_outlineColor = color;
    m_outlineWidth = width;
    render();
}

// With an outline, SDL_ttf renders the dilated glyphs (the outline font is `width` pixels
// larger on every side) and the plain glyphs separately; the fill goes on top of the outline,
// offset by the outline width so the two line up.
void Label::render() {
    m_bitmap = nullptr;
    TTF_Font* face =
        m_text.empty() ? nullptr : font(m_fontFile, std::max(1, int(std::lround(m_fontSize))));
    SDL_Surface* fill = face ? renderText(face, m_text, m_textColor) : nullptr;
    if (fill && m_outlineWidth > 0) {
        TTF_SetFontOutline(face, m_outlineWidth);
        SDL_Surface* outline = renderText(face, m_text, m_outlineColor);
        TTF_SetFontOutline(face, 0);
        if (outline) {
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
            SDL_Rect at{m_outlineWidth, m_outlineWidth, fill->w, fill->h};
            SDL_BlitSurface(fill, nullptr, outline, &at);
            SDL_FreeSurface(fill);
            fill = outline;
        }
    }
    m_bitmap = Bitmap::adoptSurface(fill);
    setContentSize(m_bitmap ? Size(float(m_bitmap->width()), float(m_bitmap->height())) : Size());
}

void closeFonts() {
    for (auto& [key, face] : openFonts())
        TTF_CloseFont(face);
    openFonts().clear();
    if (TTF_WasInit())
        TTF_Quit();
}

} // namespace engine
