/*
 * Resolves asset paths against one root folder shared by the whole process, and finds a font file.
 * FindFont asks FontCandidates for the two direct places first and has it walk the font folders
 * only when they give nothing. FontCandidates collects paths in order of preference and then drops
 * repeated files. Both jobs use the root, so SetRoot has to come before them unless the current
 * folder is meant.
 */
#include "engine/Assets.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>
#include <vector>

namespace eng {
namespace {
namespace fs = std::filesystem;

std::string& RootPath() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    // It has no lock: SetRoot must not run while another thread reads the root.
    static std::string root = ".";
    return root;
}

bool IsFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Every font file named like one of `names` below `dir`, name by name, each in directory order.
void SearchTree(const fs::path& dir, const std::vector<std::string>& names,
                std::vector<std::string>& found) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    for (const std::string& name : names) {
        // A new walk for each name puts the order of names above the order of folders: a
        // DejaVuSans.ttf deep in the tree comes before a FreeSans.ttf near its top. An error ends
        // the walk for that name and keeps what was found.
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            if (it->path().filename() == name && IsFile(it->path()))
                found.push_back(it->path().string());
    }
}

std::string FaceOf(bool bold) {
    return bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
}
}  // namespace

void Assets::SetRoot(std::string root) {
    RootPath() = root.empty() ? std::string(".") : std::move(root);
}

const std::string& Assets::Root() {
    return RootPath();
}

std::string Assets::Resolve(const std::string& relative) {
    // An empty path stays empty; joined to the root it would name the folder itself.
    if (relative.empty() || fs::path(relative).is_absolute()) return relative;
    return (fs::path(RootPath()) / relative).string();
}

fs::path Assets::ExecutablePath() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path{} : exe;
}

std::vector<std::string> Assets::FontCandidates(bool bold, bool search) {
    const std::string face = FaceOf(bold);
    // Listed by preference. The bold list ends with the regular DejaVuSans.ttf, so bold text falls
    // back to a regular face before it goes without a font.
    const std::vector<std::string> names =
        bold ? std::vector<std::string>{face, "LiberationSans-Bold.ttf", "FreeSansBold.ttf",
                                        "NotoSans-Bold.ttf", "DejaVuSans.ttf"}
             : std::vector<std::string>{face, "LiberationSans-Regular.ttf", "FreeSans.ttf",
                                        "NotoSans-Regular.ttf"};
    std::vector<std::string> found;
    const std::array<fs::path, 2> direct = {fs::path(RootPath()) / "fonts" / face,
                                            fs::path("/usr/share/fonts/truetype/dejavu") / face};
    for (const fs::path& p : direct)
        if (IsFile(p)) found.push_back(p.string());
    // The last folder lies inside the second, and the walks meet the direct places again; the
    // repeats are dropped below.
    const std::array<fs::path, 4> trees = {fs::path(RootPath()) / "fonts", "/usr/share/fonts",
                                           "/usr/local/share/fonts", "/usr/share/fonts/truetype"};
    if (search)
        for (const fs::path& dir : trees)
            SearchTree(dir, names, found);
    // Each file once, by where it really is, in the order first found.
    std::vector<std::string> unique;
    std::vector<fs::path> seen;
    for (const std::string& file : found) {
        std::error_code ec;
        // Files are compared by resolved path but returned as found, so a link and its target
        // count as one. A path that cannot be resolved is compared as it stands.
        fs::path real = fs::weakly_canonical(file, ec);
        if (ec) real = file;
        if (std::find(seen.begin(), seen.end(), real) != seen.end()) continue;
        seen.push_back(real);
        unique.push_back(file);
    }
    return unique;
}

std::string Assets::FontSearchDescription(bool bold) {
    // These folders repeat by hand the ones in FontCandidates, so a change there has to be made
    // here too.
    return "looked for " + FaceOf(bold) + " (package fonts-dejavu-core) in " +
           (fs::path(RootPath()) / "fonts").string() +
           " and /usr/share/fonts/truetype/dejavu, then for other sans fonts under "
           "/usr/share/fonts and /usr/local/share/fonts";
}

std::string Assets::FindFont(bool bold, std::string* error) {
    std::vector<std::string> candidates = FontCandidates(bold, false);
    if (candidates.empty()) candidates = FontCandidates(bold);
    if (!candidates.empty()) return candidates.front();
    if (error) *error = "no font found: " + FontSearchDescription(bold);
    return {};
}

}  // namespace eng
