// Random and mutated stored texts: Load never crashes, and always yields either a record the
// game can use or a clear, logged refusal.
#include <gtest/gtest.h>

#include <random>

#include "data/DataLevels.h"
#include "data/DataSetting.h"
#include "data/DataStats.h"
#include "data/GameSaveData.h"
#include "support/DataTestSupport.h"

namespace {

// Stores 4000 generated texts under each of the three keys in turn and checks that the result of
// loading agrees with the error log: an accepted record logs nothing, a refused one logs a single
// error naming its key. A text that suits one record is thus also tried as the other two. The
// generator starts from a fixed seed, so a failure can be repeated, and the log capture is
// restarted for each key so that errors are counted per load.
const std::string kSeeds[] = {
    R"([{"ID":1,"Lock":false,"RowNum":3,"LinkNum":3,"WinTimes":0,"unlockWinTimes":3,"Grade":1,"GameMode":2},{"ID":2,"Lock":true,"RowNum":5,"LinkNum":4,"WinTimes":0,"unlockWinTimes":3,"Grade":1,"GameMode":2}])",
    R"({"isRated":false,"playTimes":0,"winTimes":0})",
    R"({"music":true,"sound":true})",
};
const char kAlphabet[] =
    "[]{}\",:0123456789-+.eE truefalsnIDLockRowNumLinkWinTimesGradeGameMode\\u";

// Every choice draws from the one random_ engine, so adding or reordering a Pick changes all the
// texts after it.
class TextMaker {
  public:
    explicit TextMaker(std::uint32_t seed) : random_(seed) {}

    // The four kinds are equally likely. Half the texts are damaged seeds, with one to four edits
    // or, when mutated twice, two to eight, which keeps many of them close to valid.
    std::string Next() {
        switch (Pick(4)) {
            case 0:
                return RandomText();
            case 1:
                return Mutated(kSeeds[Pick(3)]);
            case 2:
                return Mutated(Mutated(kSeeds[Pick(3)]));
            default:
                return Nested();
        }
    }

  private:
    // Gives 0 to n - 1. n must be at least 1, because 0 - 1 wraps to the largest size_t.
    std::size_t Pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    char RandomChar() {
        // One time in ten any byte value may come out, including NUL and bytes that are not valid
        // UTF-8.
        if (Pick(10) == 0) return char(Pick(256));
        // The - 1 leaves out the literal's terminating NUL.
        return kAlphabet[Pick(sizeof kAlphabet - 1)];
    }
    std::string RandomText() {
        std::string text(Pick(200), ' ');
        for (char& c : text)
            c = RandomChar();
        return text;
    }
    std::string Mutated(std::string text) {
        const std::size_t edits = 1 + Pick(4);
        // Erasing can use up a short text: the 27-character settings seed is gone after four cuts
        // of up to 8. The empty check then keeps Pick from being called with 0.
        for (std::size_t i = 0; i < edits && !text.empty(); ++i) {
            const std::size_t at = Pick(text.size());
            switch (Pick(4)) {
                case 0:
                    text[at] = RandomChar();
                    break;
                case 1:
                    text.insert(at, 1, RandomChar());
                    break;
                case 2:
                    text.erase(at, 1 + Pick(8));
                    break;
                default:
                    // Copies up to 29 characters of the text into itself, which can repeat members
                    // or whole entries.
                    text.insert(at, text.substr(Pick(text.size()), Pick(30)));
                    break;
            }
        }
        return text;
    }
    // Builds well-formed JSON, 21 to 50 levels deep with the outer array. Closers go in at the
    // front to mirror the openers: "[" then "{\"a\":" closes with "}]".
    std::string Nested() {
        const std::size_t depth = 20 + Pick(30);
        std::string open, close;
        for (std::size_t i = 0; i < depth; ++i) {
            const bool object = Pick(2) == 0;
            open += object ? "{\"a\":" : "[";
            close.insert(0, object ? "}" : "]");
        }
        return "[" + open + "1" + close + "]";
    }

    std::mt19937 random_;
};

// LinkNum may exceed neither RowNum nor 5: a RowNum of 3 allows only 3, a RowNum of 9 allows 3 to
// 5.
bool Playable(const DataLevel& level) {
    return level.RowNum >= 3 && level.RowNum <= 9 && level.LinkNum >= 3 &&
           level.LinkNum <= std::min(level.RowNum, 5) && int(level.Grade()) >= 1 &&
           int(level.Grade()) <= 3 && (int(level.GameMode()) == 1 || int(level.GameMode()) == 2);
}

class LoadFuzzTest : public SceneTest {};

TEST_F(LoadFuzzTest, EveryTextGivesAUsableRecordOrALoggedRefusal) {
    eng::PreferenceStore::SetCurrent(eng::PreferenceStore::InMemory());
    eng::log::StopCapture();
    GameSaveData& saves = *GameSaveData::Instance();
    TextMaker maker(777);
    int accepted = 0;
    for (int i = 0; i < 4000; ++i) {
        const std::string text = maker.Next();
        SCOPED_TRACE(text);
        for (const char* key : {"DataLevel", "DataStatistics", "DataSettingSave"}) {
            eng::PreferenceStore::Current().SetString(key, text);
            eng::log::StartCapture(eng::log::Level::error);
            bool loaded = false;
            if (std::string(key) == "DataLevel") {
                auto list = saves.Load<DataLevels::LevelList>(key);
                loaded = list != nullptr;
                if (list) {
                    // An empty list must count as a refusal, so "[]" may not load.
                    EXPECT_FALSE(list->empty());
                    for (const auto& level : *list)
                        EXPECT_TRUE(Playable(*level));
                }
            } else if (std::string(key) == "DataStatistics") {
                // The record type is the service's own: read it through a new run of the service.
                eng::Scene run;
                DataStats* stats = DataStats::Instance();
                EXPECT_GE(stats->playTimes(), 0);
                EXPECT_GE(stats->winTimes(), 0);
                // The service has usable counts even after a refusal, so only the log tells
                // whether the stored text was accepted.
                loaded = eng::log::CapturedLines().empty();
            } else {
                loaded = saves.Load<DataSetting::DataSettingSave>(key) != nullptr;
            }
            const auto errors = eng::log::StopCapture();
            accepted += loaded;
            // An empty text is exempt from the rule below: it may load nothing without logging an
            // error.
            if (text.empty()) continue;
            if (loaded) {
                EXPECT_TRUE(errors.empty());
            } else {
                // Has to stop the test on a mismatch, since the next check reads errors[0].
                ASSERT_EQ(errors.size(), 1u);
                EXPECT_NE(errors[0].text.find(std::string("\"") + key + "\" is unreadable ("),
                          std::string::npos)
                    << errors[0].text;
            }
        }
    }
    EXPECT_GT(accepted, 0);  // the mutations do not only produce garbage
    eng::log::StartCapture(eng::log::Level::info);
    eng::PreferenceStore::SetCurrent(nullptr);
}

}  // namespace
