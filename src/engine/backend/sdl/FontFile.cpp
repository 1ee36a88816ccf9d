#include "engine/backend/sdl/FontFile.h"

#include <SDL_ttf.h>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace eng::sdl {
namespace {

// Empty when `path` opens as a font with the Latin letters; otherwise why not.
std::string Refusal(const std::string& path) {
    TTF_Font* font = TTF_OpenFont(path.c_str(), 16);
    if (!font) return TTF_GetError();
    const bool latin = TTF_GlyphIsProvided(font, 'A') && TTF_GlyphIsProvided(font, 'z');
    TTF_CloseFont(font);
    return latin ? std::string() : "it has no Latin letters";
}

}  // namespace

FontFile::Choice FontFile::ChooseFrom(const std::vector<std::string>& candidates) {
    Choice choice;
    if (TTF_Init() != 0) {
        choice.refused.push_back(std::string("(the font library did not start: ") + TTF_GetError() +
                                 ")");
        return choice;
    }
    for (const std::string& path : candidates) {
        std::string why = Refusal(path);
        if (why.empty()) {
            choice.path = path;
            break;
        }
        choice.refused.push_back(path + " (" + why + ")");
    }
    TTF_Quit();
    return choice;
}

const FontFile::Choice& FontFile::For(bool bold) {
    static const Choice chosen[2] = {ChooseFrom(Assets::FontCandidates(false)),
                                     ChooseFrom(Assets::FontCandidates(true))};
    static bool logged = false;
    if (!logged) {
        logged = true;
        for (const Choice& c : chosen) {
            for (const std::string& refused : c.refused)
                log::Warning("Font ", refused, " cannot be used",
                             c.path.empty() ? std::string() : "; the texts are set in " + c.path);
        }
    }
    return chosen[bold ? 1 : 0];
}

}  // namespace eng::sdl
