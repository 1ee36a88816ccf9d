// The game finds its assets from where the program is, installed or in the build tree, and
// refuses to start, touching nothing, when they are missing or incomplete.
#include "app/GameAssets.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/KinrowProcess.h"

namespace {

namespace fs = std::filesystem;

// Each test works on a copy of this folder in its scratch dir, so a test may remove or cut files
// without harming the source tree.
const fs::path kSourceAssets = fs::path(KINROW_TEST_SOURCE_DIR) / "assets";

// fs::copy makes the target folder itself but not its parents, so those are created first: for
// usr/share/kinrow, usr/share has to exist. No overwrite option is given, so copying onto files
// that are already there throws.
void CopyAssets(const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy(kSourceAssets, to, fs::copy_options::recursive);
}

// A copy of the built program at `bin`/kinrow, as an installation or a moved build would have it.
fs::path CopyProgram(const fs::path& bin) {
    fs::create_directories(bin);
    const fs::path program = bin / "kinrow";
    // Only the binary is copied. It has no assets near it until a test puts them there, which the
    // refusal tests rely on.
    fs::copy_file(KinrowBinary(), program);
    return program;
}

TEST(GameAssets, TheManifestNamesEveryShippedFile) {
    std::vector<std::string> shipped;
    // Folders are skipped and paths are made relative with forward slashes, the form the manifest
    // uses, as in art/o.svg.
    for (const auto& entry : fs::recursive_directory_iterator(kSourceAssets))
        if (entry.is_regular_file())
            shipped.push_back(entry.path().lexically_relative(kSourceAssets).generic_string());
    // The directory iterator gives no fixed order, so the list is sorted before the comparison.
    // Manifest() must therefore be sorted as well, and hold no name twice.
    std::sort(shipped.begin(), shipped.end());
    EXPECT_EQ(GameAssets::Manifest(), shipped);
    // Two empty lists would also be equal, so one file that must be shipped is asked for by name.
    EXPECT_NE(std::find(shipped.begin(), shipped.end(), "art/o.svg"), shipped.end());
}

// One layout to build and the answer expected from Locate. An empty `found` sends the test down
// its refusal branch, where `says` is looked for; rows that succeed leave `says` empty because it
// is not read.
struct LayoutCase {
    const char* name;
    const char* assets;   // where the copy of the assets goes, relative to the scratch dir
    const char* program;  // the program's path, relative to the scratch dir
    const char* damage;   // a shipped file to remove ("-" prefix) or to empty, or nothing
    const char* found;    // the folder expected, relative to the scratch dir; empty: refused
    const char* says;     // part of the message when refused
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure, in
// place of the struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class Layouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(Layouts, LocateFindsTheFolderOrSaysWhatIsWrong) {
    const LayoutCase& c = GetParam();
    TempDir scratch;
    const fs::path root = scratch.path();
    // The "nowhere" row has no assets path, so nothing is copied and Locate has to report that it
    // found no folder.
    if (*c.assets) CopyAssets(root / c.assets);
    if (*c.damage == '-') {
        // Adding 1 steps over the dash: "-art/x.svg" removes art/x.svg.
        fs::remove(root / c.assets / (c.damage + 1));
    } else if (*c.damage) {
        // The unnamed stream truncates the file on opening and closes at the end of the statement,
        // which leaves a file of zero bytes.
        std::ofstream(root / c.assets / c.damage, std::ios::trunc);
    }
    // No program is copied to this path. Locate has to work from the path alone: usr/bin/kinrow
    // leads to usr/share/kinrow, and build/src/app/kinrow to the assets folder beside it.
    const GameAssets::Located located = GameAssets::Locate(root / c.program);
    if (*c.found) {
        EXPECT_EQ(located.dir, root / c.found) << located.error;
        EXPECT_TRUE(located.error.empty());
    } else {
        // A refusal must leave `dir` empty as well as give a message, so a caller can't go on with
        // a folder that is only partly there.
        EXPECT_TRUE(located.dir.empty());
        EXPECT_NE(located.error.find(c.says), std::string::npos) << located.error;
    }
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    GameAssets, Layouts,
    ::testing::Values(
        LayoutCase{"installed", "usr/share/kinrow", "usr/bin/kinrow", "", "usr/share/kinrow", ""},
        LayoutCase{"buildTree", "build/src/app/assets", "build/src/app/kinrow", "",
                   "build/src/app/assets", ""},
        LayoutCase{"nowhere", "", "opt/bin/kinrow", "", "", "were not found beside /"},
        LayoutCase{"missingFile", "usr/share/kinrow", "usr/bin/kinrow", "-art/x.svg", "",
                   ": art/x.svg is missing or empty"},
        LayoutCase{"emptyFile", "usr/share/kinrow", "usr/bin/kinrow", "sounds/win.wav", "",
                   ": sounds/win.wav is missing or empty"},
        LayoutCase{"buildTreeMissingFile", "build/assets", "build/kinrow", "-sounds/music.ogg", "",
                   "build/assets are incomplete: sounds/music.ogg is"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GameAssets, NothingFoundNamesBothPlacesLooked) {
    // A fixed path lets the message be checked in full: first share/kinrow next to the program's
    // bin folder, then assets in the program's own folder. The test needs both places to be absent
    // on the machine.
    const GameAssets::Located located = GameAssets::Locate("/opt/kinrow/bin/kinrow");
    EXPECT_NE(located.error.find("/opt/kinrow/share/kinrow and /opt/kinrow/bin/assets"),
              std::string::npos)
        << located.error;
}

// The program itself, copied to where a player's machine would have it.
class MovedProgram : public ::testing::Test {
  protected:
    // The script goes in on standard input, and the seed is the same for every run, so that two
    // runs of one test can be compared picture by picture.
    ProcessResult Run(const fs::path& program, const std::string& script) {
        return RunProgram(
            program.string(),
            {"--headless", "--data-dir", data.string(), "--seed", "3", "--script", "-"}, script,
            scratch);
    }

    TempDir scratch;
    // This is initialised from `scratch`, so it must stay declared after it. The folder is only
    // named here and not created, which lets a test tell from its existence whether the program
    // got as far as using it.
    fs::path data = scratch.path() / "data";
};

TEST_F(MovedProgram, WithoutItsAssetsItRefusesToStartAndTouchesNothing) {
    const fs::path program = CopyProgram(scratch.path() / "bin");
    const auto run = Run(program, "tick 2\nquit\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("kinrow: the game's files were not found beside " + program.string()),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_FALSE(fs::exists(data));
}

TEST_F(MovedProgram, WithAnIncompleteAssetsFolderItRefusesToStartAndNamesWhatIsMissing) {
    const fs::path program = CopyProgram(scratch.path() / "usr" / "bin");
    CopyAssets(scratch.path() / "usr" / "share" / "kinrow");
    fs::remove(scratch.path() / "usr" / "share" / "kinrow" / "art" / "o.svg");
    const auto run = Run(program, "tick 2\nquit\n");
    EXPECT_EQ(run.exitCode, 1);
    // One file out of the whole set is gone, and the message has to name that file rather than the
    // folder alone.
    EXPECT_NE(run.err.find("art/o.svg is missing"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(data));
}

// Keeps the first `bytes` bytes of `file`, as a broken download or a full disk would.
void CutShort(const fs::path& file, std::size_t bytes) {
    // The whole file is read before the next line truncates it. A file shorter than `bytes` is
    // kept whole, since substr stops at the end.
    std::string head = ReadAll(file).substr(0, bytes);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << head;
}

// One shipped file to cut short and how the program must take it. The exit code also picks the
// last check: 0 looks for the message in the log, anything else demands that no data dir was made.
struct DamageCase {
    const char* name;
    const char* file;  // below the installed assets folder
    int exitCode;
    const char* says;  // on stderr (and, for a game that starts, in its log)
};

void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// MovedProgram already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DamagedInstall : public MovedProgram, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedInstall, AFileThatDoesNotDecodeIsNamedAndArtStopsTheStart) {
    const DamageCase& c = GetParam();
    const fs::path program = CopyProgram(scratch.path() / "usr" / "bin");
    const fs::path assets = scratch.path() / "usr" / "share" / "kinrow";
    CopyAssets(assets);
    // With up to 100 bytes left the file is neither missing nor empty, so it is the decoding that
    // has to fail, unlike in the Layouts rows.
    CutShort(assets / c.file, 100);
    const auto run = Run(program, "tick 2\nquit\n");
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    if (c.exitCode == 0) {
        EXPECT_NE(ReadAll(data / "kinrow.log").find(c.says), std::string::npos);
    } else {
        EXPECT_FALSE(fs::exists(data)) << "refused before the data dir is touched";
    }
}

// Art that does not decode ends the start with 1, while a game with a broken sound still runs and
// ends with 0. The opening bracket in each text requires a reason after the file's name.
INSTANTIATE_TEST_SUITE_P(
    GameAssets, DamagedInstall,
    ::testing::Values(DamageCase{"vectorArtCutShort", "art/o.svg", 1,
                                 "art/o.svg (it decodes to an empty"},
                      DamageCase{"otherArtCutShort", "art/star_on.svg", 1, "art/star_on.svg ("},
                      DamageCase{"musicCutShort", "sounds/music.ogg", 0, "sounds/music.ogg ("},
                      DamageCase{"effectCutShort", "sounds/place.wav", 0, "sounds/place.wav ("}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MovedProgram, AnInstalledFontThatCannotBeOpenedGivesWayToTheSystemsCopy) {
    const fs::path program = CopyProgram(scratch.path() / "usr" / "bin");
    const fs::path assets = scratch.path() / "usr" / "share" / "kinrow";
    CopyAssets(assets);
    fs::create_directories(assets / "fonts");
    // The two faces fail in different ways: this one has no bytes, the next has bytes that are no
    // font.
    std::ofstream(assets / "fonts" / "DejaVuSans.ttf");  // empty
    std::ofstream(assets / "fonts" / "DejaVuSans-Bold.ttf") << "not a font";
    const fs::path shot = scratch.path() / "menu.png";
    const auto run = Run(program, "wait 1\nscreenshot " + shot.string() + "\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string log = ReadAll(data / "kinrow.log");
    for (const char* face : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        SCOPED_TRACE(face);
        // The line must hold the full path of the face, so a message about the system's font of
        // the same name does not count.
        const std::string line = "Font " + (assets / "fonts" / face).string() + " (";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    }
    EXPECT_NE(log.find("cannot be used; the texts are set in /"), std::string::npos) << log;

    // The menu's texts are drawn from the system's font: the same picture as a sound install.
    fs::remove_all(assets / "fonts");
    // The second run must start from an empty data dir as the first did, or saved state could
    // change the picture.
    fs::remove_all(data);
    const fs::path sound = scratch.path() / "sound.png";
    ASSERT_EQ(Run(program, "wait 1\nscreenshot " + sound.string() + "\n").exitCode, 0);
    EXPECT_EQ(ReadAll(shot), ReadAll(sound));
}

TEST_F(MovedProgram, InstalledUnderAPrefixItDrawsTheSameMenuAsFromTheBuildTree) {
    const fs::path program = CopyProgram(scratch.path() / "prefix" / "bin");
    CopyAssets(scratch.path() / "prefix" / "share" / "kinrow");
    const fs::path installedShot = scratch.path() / "installed.png";
    const fs::path builtShot = scratch.path() / "built.png";
    const auto installed = Run(program, "wait 1\nscreenshot " + installedShot.string() + "\n");
    ASSERT_EQ(installed.exitCode, 0) << installed.err;
    // Removing the data dir gives the second run the same fresh start, and leaves its log as the
    // only one read below.
    fs::remove_all(data);
    const auto built = Run(KinrowBinary(), "wait 1\nscreenshot " + builtShot.string() + "\n");
    ASSERT_EQ(built.exitCode, 0) << built.err;
    // Two blank pictures would also be equal, so the size is checked before the contents are
    // compared.
    EXPECT_GT(fs::file_size(installedShot), 8000u);
    EXPECT_EQ(ReadAll(installedShot), ReadAll(builtShot));
    const std::string log = ReadAll(data / "kinrow.log");
    // This shows that the second run really took its art from the build tree, so the equal
    // pictures came from two separate folders.
    EXPECT_NE(
        log.find("Assets from " + (fs::path(KinrowBinary()).parent_path() / "assets").string()),
        std::string::npos);
}

// The window carries the launcher's icon: the copy among the game's files is the same picture.
TEST(GameAssetsIcon, TheWindowsIconIsTheLaunchersIcon) {
    const fs::path source(KINROW_TEST_SOURCE_DIR);
    const std::string window = ReadAll(source / "assets" / "icon.svg");
    // Without this, two empty reads would pass the comparison below.
    EXPECT_FALSE(window.empty());
    EXPECT_EQ(window, ReadAll(source / "packaging" / "kinrow.svg"));
}

}  // namespace
