// The texts' font is the first candidate file that opens as a font with the Latin letters; an
// empty or unreadable file is passed over and named; with none usable there is no choice.
#include "engine/backend/sdl/FontFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/Assets.h"
#include "support/ScratchDir.h"

namespace {

TEST(FontFile, TheFirstUsableCandidateIsChosenAndTheOthersAreNamed) {
    testsupport::ScratchDir dir;
    const std::string empty = (dir / "empty.ttf").string();
    const std::string junk = (dir / "junk.ttf").string();
    const std::string unreadable = (dir / "gone.ttf").string();
    // The temporary stream creates a zero-length file and closes it at the end of the statement.
    // Nothing creates gone.ttf, so that path fails to open.
    std::ofstream{empty};
    std::ofstream{junk} << "not a font at all";
    const std::string system = eng::Assets::FindFont(false);
    ASSERT_FALSE(system.empty()) << "the system has DejaVu Sans (fonts-dejavu-core)";

    // The usable file stands last, so the three before it must each be tried and refused. The
    // refusals keep the candidates' order, which the indexed checks rely on.
    const auto chosen = eng::sdl::FontFile::ChooseFrom({empty, junk, unreadable, system});
    EXPECT_EQ(chosen.path, system);
    ASSERT_EQ(chosen.refused.size(), 3u);
    // rfind from position 0 can match only at the start, so 0 means the entry begins with the path
    // and an opening bracket. The reason after it is left open.
    EXPECT_EQ(chosen.refused[0].rfind(empty + " (", 0), 0u) << chosen.refused[0];
    EXPECT_EQ(chosen.refused[1].rfind(junk + " (", 0), 0u) << chosen.refused[1];
    EXPECT_EQ(chosen.refused[2].rfind(unreadable + " (", 0), 0u) << chosen.refused[2];

    const auto none = eng::sdl::FontFile::ChooseFrom({empty, junk});
    EXPECT_TRUE(none.path.empty());
    EXPECT_EQ(none.refused.size(), 2u);
}

TEST(FontFile, CandidatesListEachFileOnceTheGamesOwnFolderFirst) {
    testsupport::ScratchDir dir;
    std::filesystem::create_directories(dir / "fonts");
    std::ofstream{(dir / "fonts" / "DejaVuSans.ttf")};
    eng::Assets::SetRoot(dir.path().string());
    const auto candidates = eng::Assets::FontCandidates(false);
    // The root is static state, so it is set back before a failed assertion can leave the test
    // with the root on a deleted folder.
    eng::Assets::SetRoot(".");
    ASSERT_GE(candidates.size(), 2u);
    EXPECT_EQ(candidates[0], (dir / "fonts" / "DejaVuSans.ttf").string());
    EXPECT_EQ(candidates[1], "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    for (std::size_t i = 1; i < candidates.size(); ++i)
        EXPECT_NE(candidates[i], candidates[0]);
}

}  // namespace
