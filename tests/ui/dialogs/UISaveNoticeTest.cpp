// The save notice on the menu: each of the store's notices is shown once, in order, until the
// player presses it away, and each shown notice is logged.
#include "ui/dialogs/UISaveNotice.h"

#include "engine/widgets/Text.h"
#include "support/GameSceneTest.h"

namespace {

class SaveNoticeTest : public GameSceneTest {
  protected:
    bool BannerShown() { return At("UIMenu/SaveNotice/Dismiss").ActiveInHierarchy(); }
    std::string Line(const char* name) {
        return At(std::string("UIMenu/SaveNotice/Dismiss/") + name).GetComponent<eng::Text>()->text;
    }
    int ToldLines() {
        int n = 0;
        for (const auto& line : Lines())
            n += line.rfind("[UISaveNotice] Told the player: ", 0) == 0;
        return n;
    }
    eng::PreferenceStore& Store() { return eng::PreferenceStore::Current(); }
};

TEST_F(SaveNoticeTest, NothingIsShownWhileProgressIsSaved) {
    BuildAndStart();
    Settle();
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(ToldLines(), 0);
}

TEST_F(SaveNoticeTest, EachNoticeIsShownOnceInTurnUntilPressedAway) {
    Store().AddNotice("Progress is not being saved: the data dir is read-only");
    BuildAndStart();
    Settle();
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(Line("Headline"), "Progress is not being saved");
    EXPECT_EQ(Line("Reason"), "The data dir is read-only");
    EXPECT_EQ(Lines().back(),
              "[UISaveNotice] Told the player: Progress is not being saved: the data dir is "
              "read-only");

    // Later in the run: a new notice waits for the one shown; a text already told is not again.
    Store().AddNotice("Progress is not being saved: the disk is full");
    Store().AddNotice("Progress is not being saved: the data dir is read-only");
    Frames(2);
    EXPECT_EQ(Line("Reason"), "The data dir is read-only");
    Click("UIMenu/SaveNotice/Dismiss");
    Frames(1);
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(Line("Reason"), "The disk is full");
    Click("UIMenu/SaveNotice/Dismiss");
    Frames(2);
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(ToldLines(), 2);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"UIMenu"});  // the press opened nothing else
}

TEST(SaveNoticeSplit, HeadlineUpToTheColonAndTheReasonCapitalised) {
    const struct {
        const char* notice;
        const char* headline;
        const char* reason;
    } cases[] = {
        {"Progress is not being saved: the disk is full", "Progress is not being saved",
         "The disk is full"},
        {"A saved record could not be read: it starts afresh, and a copy is kept",
         "A saved record could not be read", "It starts afresh, and a copy is kept"},
        {"No colon here", "No colon here", ""},
        {"Ends with a colon: ", "Ends with a colon", ""},
    };
    for (const auto& c : cases) {
        std::string headline, reason;
        UISaveNotice::SplitNotice(c.notice, headline, reason);
        EXPECT_EQ(headline, c.headline);
        EXPECT_EQ(reason, c.reason);
    }
}

}  // namespace
