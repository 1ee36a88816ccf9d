// Single-instance services: created, taken over, duplicated, torn down.
#include "core/Singleton.h"

#include <gtest/gtest.h>

#include "support/TestScene.h"

namespace {

// Counts how often an instance is set up, which tells a newly created service from one that was
// handed out again.
class CountingService : public Singleton<CountingService> {
  public:
    // Static, so the count outlives the instance and its scene and carries over from test to test
    // unless it is reset.
    inline static int creations = 0;

  protected:
    void OnCreate() override { ++creations; }
};

// A type of its own has single-instance state of its own, apart from CountingService. The tests
// put its instances into the scene themselves.
class PlacedService : public Singleton<PlacedService> {};

class SingletonTest : public SceneTest {
  protected:
    SingletonTest() { CountingService::creations = 0; }
};

TEST_F(SingletonTest, FirstRequestCreatesAHolderNodeAndLogsOnce) {
    CountingService* first = CountingService::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(CountingService::creations, 1);
    eng::Node* holder = scene.FindRoot("(singleton) CountingService");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(&first->GetNode(), holder);
    EXPECT_TRUE(scene.IsKeptOnReload(*holder));
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "[Singleton] An instance of CountingService is needed in the scene, so "
                           "'(singleton) CountingService (Node)' was created to live through "
                           "every scene change."}));

    // With the creation message cleared, any line found below must come from the second request.
    eng::log::ClearCapture();
    EXPECT_EQ(CountingService::Instance(), first);
    EXPECT_TRUE(AllLines().empty());
    EXPECT_EQ(CountingService::creations, 1);
}

TEST_F(SingletonTest, APlacedInstanceIsTakenOverWithoutANewNode) {
    auto& placed = scene.CreateNode("Services").AddComponent<PlacedService>();
    // Counted after the node is placed but before the request, so an equal count afterwards means
    // no holder node was added.
    const std::size_t roots = scene.RootCount();
    EXPECT_EQ(PlacedService::Instance(), &placed);
    EXPECT_EQ(scene.RootCount(), roots);
    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"[Singleton] Using instance already created: Services"}));
}

TEST_F(SingletonTest, TwoPlacedInstancesLogAnErrorOnceAndServeTheFirst) {
    auto& a = scene.CreateNode("A").AddComponent<PlacedService>();
    scene.CreateNode("B").AddComponent<PlacedService>();
    EXPECT_EQ(PlacedService::Instance(), &a);
    EXPECT_EQ(Lines(eng::log::Level::error),
              (std::vector<std::string>{
                  "[Singleton] Something went really wrong  - there should never be more than 1 "
                  "singleton! Reopenning the scene might fix it."}));
    EXPECT_TRUE(Lines(eng::log::Level::info).empty());
    // The second request still finds two instances in the scene but stays silent, so the error is
    // not repeated for each call.
    eng::log::ClearCapture();
    EXPECT_EQ(PlacedService::Instance(), &a);
    EXPECT_TRUE(AllLines().empty());
}

TEST_F(SingletonTest, AfterDestructionEveryRequestIsEmptyWithAWarning) {
    CountingService* service = CountingService::Instance();
    service->GetNode().Destroy();
    eng::log::ClearCapture();
    // Unlike the error for duplicates, this warning comes with every refused request: two calls,
    // two lines.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(CountingService::Instance(), nullptr);
    const std::string warning =
        "[Singleton] Instance 'CountingService' already destroyed on application quit. Won't "
        "create again - returning null.";
    EXPECT_EQ(Lines(eng::log::Level::warn), (std::vector<std::string>{warning, warning}));
    EXPECT_EQ(CountingService::creations, 1);
}

// Uses no fixture, because the test has to decide itself when one scene ends and the next begins.
TEST(SingletonRunTest, ANewSceneIsANewRun) {
    eng::log::ConfigureConsoleOnly(eng::log::Level::off);
    CountingService* first;
    {
        eng::Scene scene;
        first = CountingService::Instance();
        ASSERT_NE(first, nullptr);
    }
    // The first scene has ended with the block above. Had its destroyed service still counted, the
    // request below would return null, as in the test before.
    eng::Scene next;
    CountingService* second = CountingService::Instance();
    ASSERT_NE(second, nullptr);
    // The service is looked up in the new scene rather than compared with the first pointer, since
    // a new object may land at the address of a freed one.
    EXPECT_EQ(next.FindComponent<CountingService>(), second);
}

}  // namespace
