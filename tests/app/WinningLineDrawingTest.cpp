// The winning line as drawn on the largest board: the halos that mark its two ends stay inside
// the faces of their cells, clear of the edges by at least the gap between two cells, so that a
// halo reads as marking its own cell and never touches the next one.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Assets.h"
#include "engine/backend/sdl/SceneSurface.h"
#include "rules/DataLevel.h"
#include "support/GameSceneTest.h"
#include "ui/dialogs/UIMenu.h"
#include "ui/game/UIGame.h"

namespace {

class WinningLineDrawing : public GameSceneTest {
  protected:
    WinningLineDrawing() { eng::Assets::SetRoot(std::string(KINROW_TEST_SOURCE_DIR) + "/assets"); }
    ~WinningLineDrawing() override { eng::Assets::SetRoot("."); }

    // The canvas drawn 1:1, as 0xRRGGBB row by row from the top.
    std::vector<std::uint32_t> Draw() {
        std::string error;
        SDL_Surface* shot = eng::sdl::RenderSceneToSurface(scene, 720, 1280, &error);
        EXPECT_NE(shot, nullptr) << error;
        std::vector<std::uint32_t> pixels;
        if (!shot) return pixels;
        for (int y = 0; y < shot->h; ++y)
            for (int x = 0; x < shot->w; ++x)
                pixels.push_back(
                    static_cast<const std::uint32_t*>(shot->pixels)[y * (shot->pitch / 4) + x] &
                    0xffffff);
        SDL_FreeSurface(shot);
        return pixels;
    }
};

TEST_F(WinningLineDrawing, HalosOnA9x9BoardStayInsideTheirCells) {
    BuildAndStart();
    ctrl->uiMenu->Close(false, false, nullptr);
    ctrl->StartFightGame(std::make_shared<DataLevel>(9, 5));
    Settle();
    // The side that opens takes cells 40 to 44 (the middle row's right half); the other plays
    // the row below.
    for (int i = 0; i < 5; ++i) {
        Click("UIGame/Board/" + std::to_string(40 + i));
        if (i < 4) Click("UIGame/Board/" + std::to_string(49 + i));
    }
    loop.RunFor(0.3);  // the line is drawn; the result dialog is not yet over it
    const auto& line = ctrl->uiGame->Line();
    ASSERT_EQ(line.size(), 3u);
    const std::vector<std::uint32_t> with = Draw();
    line[1]->SetActive(false);
    line[2]->SetActive(false);
    const std::vector<std::uint32_t> without = Draw();
    ASSERT_EQ(with.size(), 720u * 1280u);
    ASSERT_EQ(without.size(), with.size());

    auto inner = [](eng::Rect r) {
        const float clear = 3.0f;  // canvas units, as wide as the gap between two cells
        return eng::Rect{r.x + clear, r.y + clear, r.w - 2 * clear, r.h - 2 * clear};
    };
    const eng::Rect faces[] = {inner(At("UIGame/Board/40/Face").WorldRect()),
                               inner(At("UIGame/Board/44/Face").WorldRect())};
    int inside = 0, outside = 0;
    for (int y = 0; y < 1280; ++y)
        for (int x = 0; x < 720; ++x) {
            const std::size_t i = std::size_t(y) * 720 + std::size_t(x);
            if (with[i] == without[i]) continue;
            const eng::Vec2 centre{float(x) + 0.5f, 1280.0f - float(y) - 0.5f};
            bool onAFace = false;
            for (const eng::Rect& face : faces)
                onAFace = onAFace || face.Contains(centre);
            ++(onAFace ? inside : outside);
        }
    EXPECT_GT(inside, 200) << "the halos are drawn";
    EXPECT_EQ(outside, 0) << "pixels of a halo near or past its cell's edge";
}

}  // namespace
