// The short notice over every screen: what another thread posts for the player is shown at the
// foot for a few seconds, one notice after another, logged, and never in the way of a press.
// The one the game posts: a rating of five stars on a desktop where no link can be opened.
#include "ui/dialogs/UIShortNotice.h"

#include <atomic>
#include <thread>

#include "engine/PlayerNotices.h"
#include "engine/widgets/Control.h"
#include "engine/widgets/EventSystem.h"
#include "engine/widgets/Text.h"
#include "platform/AdSdk.h"
#include "support/GameSceneTest.h"

namespace {

using Strings = std::vector<std::string>;

class ShortNoticeTest : public GameSceneTest {
  protected:
    ~ShortNoticeTest() override { eng::Platform::SetHooks({}); }
    bool BannerShown() { return At("UIShortNotice/Banner").ActiveInHierarchy(); }
    std::string Line(const char* name) {
        return At(std::string("UIShortNotice/Banner/") + name).GetComponent<eng::Text>()->text;
    }
    // What the notice has told the player, as the log has it.
    Strings Told() {
        Strings told;
        const std::string prefix = "[UIShortNotice] Told the player: ";
        for (const auto& line : Lines())
            if (line.rfind(prefix, 0) == 0) told.push_back(line.substr(prefix.size()));
        return told;
    }
    // A desktop whose opener answers on its own thread, taking a link or refusing all.
    void InstallOpener(bool takes) {
        eng::Platform::SetHooks({{}, [this, takes](const std::string&, std::string& why) {
                                     ++offers;
                                     if (!takes) why = "no handler";
                                     return takes;
                                 }});
    }
    // The rating prompt, as a win opens it, left with five stars.
    void RateFiveStars() {
        ctrl->ShowTipRate();
        Settle();
        Click("UITipRate/Star5");
        Settle();
        eng::Platform::WaitForOpeners();
        Frames(1);
    }

    std::atomic<int> offers = 0;  // links handed to the opener
};

TEST_F(ShortNoticeTest, FiveStarsWithNoLinkOpenedTellThePlayerAtTheFootForAWhile) {
    InstallOpener(false);
    BuildAndStart();
    RateFiveStars();
    EXPECT_EQ(offers, 2);
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(Line("Headline"), "The store page could not be opened");
    EXPECT_EQ(Line("Reason"), "No program here opens store links");
    EXPECT_EQ(Told(), Strings{kStorePageNotice});
    // The prompt closed as it always does; nothing else opened.
    EXPECT_EQ(Dialogs(), Strings{"UIMenu"});
    // It takes no press: the control beneath a point of the banner is the screen's, or none.
    const eng::EventSystem& events = *eng::EventSystem::Of(scene);
    const eng::Control* beneath = events.HitTest(At("UIShortNotice/Banner").WorldRect().Center());
    for (const eng::Node* node = beneath ? &beneath->GetNode() : nullptr; node;
         node = node->Parent())
        EXPECT_NE(node->Name(), "UIShortNotice");

    loop.RunFor(UIShortNotice::kShownSeconds - 0.5);
    EXPECT_TRUE(BannerShown());
    loop.RunFor(1.0);
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(Told().size(), 1u);
}

TEST_F(ShortNoticeTest, APageThatOpenedIsNotSpokenOf) {
    InstallOpener(true);
    BuildAndStart();
    RateFiveStars();
    Settle();
    EXPECT_EQ(offers, 1);
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(Told().empty());
}

TEST_F(ShortNoticeTest, NoticesPostedTogetherAreShownOneAfterAnother) {
    BuildAndStart();
    scene.Notices()->Post("First: one");
    std::thread([notices = scene.Notices()] { notices->Post("Second: two"); }).join();
    Frames(1);
    EXPECT_EQ(Line("Headline"), "First");
    loop.RunFor(UIShortNotice::kShownSeconds + 0.1);
    ASSERT_TRUE(BannerShown());
    EXPECT_EQ(Line("Headline"), "Second");
    EXPECT_EQ(Line("Reason"), "Two");
    loop.RunFor(UIShortNotice::kShownSeconds + 0.1);
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(Told(), (Strings{"First: one", "Second: two"}));
}

// An answer that comes after the scene has gone posts into the channel it kept, not freed memory
// (the sanitizer build would see it).
TEST(PlayerNoticesChannel, OutlivesTheSceneForALatePoster) {
    std::shared_ptr<eng::PlayerNotices> kept;
    {
        eng::Scene scene;
        kept = scene.Notices();
        int wakes = 0;
        scene.SetWaker([&wakes] { ++wakes; });
        kept->Post("Early: woken");
        EXPECT_EQ(wakes, 1);
        scene.SetWaker({});
    }
    std::thread([kept] { kept->Post("Late: nobody reads this"); }).join();
    EXPECT_EQ(kept->TakePosted(), (Strings{"Early: woken", "Late: nobody reads this"}));
}

}  // namespace
