// A thread that runs a scene of its own has services of its own and a random stream of its own;
// the scene, the services and the stream of the thread that started it are left as they were.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "core/Singleton.h"
#include "engine/Random.h"
#include "support/TestScene.h"

namespace {

class ThreadService : public Singleton<ThreadService> {
  public:
    int value = 0;
};

class SingletonThreadTest : public SceneTest {};

TEST_F(SingletonThreadTest, EachThreadWithASceneHasItsOwnServices) {
    ThreadService* mine = ThreadService::Instance();
    ASSERT_NE(mine, nullptr);
    mine->value = 1;

    ThreadService* before = nullptr;
    ThreadService* theirs = nullptr;
    ThreadService* again = nullptr;
    eng::Scene* theirScene = nullptr;
    std::thread other([&] {
        before = ThreadService::Instance();  // no scene on this thread yet
        eng::Scene scene;
        theirScene = eng::Scene::Current();
        theirs = ThreadService::Instance();
        theirs->value = 2;
        again = ThreadService::Instance();
        EXPECT_EQ(theirScene, &scene);
    });
    other.join();
    EXPECT_EQ(before, nullptr);
    EXPECT_NE(theirs, nullptr);
    EXPECT_NE(theirs, mine);
    EXPECT_EQ(again, theirs);
    EXPECT_NE(theirScene, &scene);

    EXPECT_EQ(eng::Scene::Current(), &scene);
    EXPECT_EQ(ThreadService::Instance(), mine);
    EXPECT_EQ(mine->value, 1);
    EXPECT_EQ(scene.CountComponents<ThreadService>(), 1);
}

TEST_F(SingletonThreadTest, AThreadsDrawsLeaveTheOtherThreadsStreamAlone) {
    auto draws = [](int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i)
            out.push_back(eng::random::Range(0, 1000000));
        return out;
    };
    eng::random::Seed(99);
    const std::vector<int> straight = draws(8);

    eng::random::Seed(99);
    std::vector<int> interrupted = draws(4);
    std::vector<int> theirs;
    std::thread other([&] {
        eng::random::Seed(99);
        theirs = draws(8);
    });
    other.join();
    const std::vector<int> rest = draws(4);
    interrupted.insert(interrupted.end(), rest.begin(), rest.end());
    EXPECT_EQ(interrupted, straight);
    EXPECT_EQ(theirs, straight);
}

}  // namespace
