#include "engine/backend/sdl/FontFile.h"

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/backend/sdl/TextLibrary.h"

namespace eng::sdl {
namespace {

// Empty when `path` opens as a font with the Latin letters; otherwise why not.
std::string Refusal(const TextLibrary& ttf, const std::string& path) {
    TTF_Font* font = ttf.OpenFont(path.c_str(), 16);
    if (!font) return SDL_GetError();
    const bool latin = ttf.GlyphIsProvided(font, 'A') && ttf.GlyphIsProvided(font, 'z');
    ttf.CloseFont(font);
    return latin ? std::string() : "it has no Latin letters";
}

}  // namespace

FontFile::Choice FontFile::ChooseFrom(const std::vector<std::string>& candidates) {
    Choice choice;
    // The library stays loaded: the first frame's texts come next.
    std::string error;
    const TextLibrary* ttf = TextLibrary::Get(&error);
    if (ttf && ttf->Init() != 0) {
        error = std::string("the font library did not start: ") + SDL_GetError();
        ttf = nullptr;
    }
    if (!ttf) {
        choice.refused.push_back("(" + error + ")");
        return choice;
    }
    for (const std::string& path : candidates) {
        std::string why = Refusal(*ttf, path);
        if (why.empty()) {
            choice.path = path;
            break;
        }
        choice.refused.push_back(path + " (" + why + ")");
    }
    ttf->Quit();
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
