/*
 * Opens candidate font files one after another with SDL_ttf and settles on the first that has
 * glyphs for both 'A' and 'z'. ChooseFrom does one such round, starting the font library before it
 * and stopping it after; Choose runs a second round over a longer list when the first finds
 * nothing. For keeps the outcome for both weights in function statics. The reasons for refusals
 * travel inside Choice, and For writes them to the log.
 */
#include "engine/backend/sdl/FontFile.h"

#include <algorithm>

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
        TextLibrary::Release();
        ttf = nullptr;
    }
    if (!ttf) {
        choice.refused.push_back("(" + error + ")");
        return choice;
    }
    for (const std::string& path : candidates) {
        std::string why = Refusal(*ttf, path);
        if (why.empty()) {
            // The order of the candidates is the order of preference: files after the first usable
            // one are not opened.
            choice.path = path;
            break;
        }
        choice.refused.push_back(path + " (" + why + ")");
    }
    ttf->Quit();
    TextLibrary::Hold();
    TextLibrary::Release();
    return choice;
}

FontFile::Choice FontFile::Choose(bool bold) {
    // The font folders are walked only when neither of the first two places has a usable file.
    Choice first = ChooseFrom(Assets::FontCandidates(bold, false));
    if (!first.path.empty()) return first;
    std::vector<std::string> more = Assets::FontCandidates(bold, true);
    const std::vector<std::string> tried = Assets::FontCandidates(bold, false);
    // Files of the first round are taken out, so none is opened again: with {a, b} tried and {a,
    // b, c} in the longer list, only c is left.
    std::erase_if(more, [&](const std::string& f) {
        return std::find(tried.begin(), tried.end(), f) != tried.end();
    });
    Choice rest = ChooseFrom(more);
    first.refused.insert(first.refused.end(), rest.refused.begin(), rest.refused.end());
    // Stays empty when the second round finds nothing either; the refusals of both rounds are then
    // in the order they were tried.
    first.path = rest.path;
    return first;
}

const FontFile::Choice& FontFile::For(bool bold) {
    // The first call chooses both weights, whichever it asks for. The array lasts to the end of
    // the run, so callers may keep the reference.
    static const Choice chosen[2] = {Choose(false), Choose(true)};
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
