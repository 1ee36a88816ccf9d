// Audio sources: play on activation, loop, silence while disabled, and the device they talk to.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "support/DesktopRecorder.h"
#include "support/TestScene.h"

namespace {

// Checks when a source starts and stops sounding, using two kinds of evidence: the list of
// recorded plays from the test support code, and the map of sounding channels in a fake device
// that some tests install. The fixture empties that list before a test and removes the device
// after it, because both outlive a single test. Sources are configured after they are added, then
// driven by activating nodes, enabling components or running frames. The last test uses no
// fixture, so it builds its own scene and loop and removes the device itself.
class FakeDevice : public eng::AudioDevice {
  public:
    // Channels count up from 0 and are not reused after a stop, so a clip that was started twice
    // shows up as a second entry. The suffix puts the loop flag into the text that tests compare.
    int Play(const std::string& clip, bool loop, float) override {
        playing[next] = clip + (loop ? " (loop)" : "");
        return next++;
    }
    void Stop(int channel) override { playing.erase(channel); }
    bool IsPlaying(int channel) const override { return playing.count(channel) > 0; }
    std::map<int, std::string> playing;
    int next = 0;
};

class AudioSourceTest : public SceneTest {
  protected:
    AudioSourceTest() { test::ClearRecorded(); }
    // Runs before the base fixture is torn down, so a source that goes away with the scene no
    // longer finds a device that lived in the test body.
    ~AudioSourceTest() override { eng::Audio::SetDevice(nullptr); }

    // Clip and loop are set after the component is added. That is early enough even on an active
    // node, where the source waits for its first frame before it plays.
    eng::AudioSource& MakeSource(eng::Node& node, const char* clip, bool loop = false) {
        auto& source = node.AddComponent<eng::AudioSource>();
        source.clip = clip;
        source.loop = loop;
        return source;
    }
    const std::vector<std::string>& Played() { return test::RecordedPlays(); }
};

TEST_F(AudioSourceTest, PlaysEachTimeItsNodeBecomesActive) {
    eng::Node& piece = scene.CreateNode("Opieces");
    // Switched off before the source is added, so the two later activations are the only ones
    // counted. No frame runs here: the play happens inside SetActive.
    piece.SetActive(false);
    MakeSource(piece, "sounds/place.wav");
    EXPECT_TRUE(Played().empty());
    piece.SetActive(true);
    piece.SetActive(false);
    piece.SetActive(true);
    EXPECT_EQ(Played(), (std::vector<std::string>{"sounds/place.wav", "sounds/place.wav"}));
}

TEST_F(AudioSourceTest, DisabledSourceIsSilent) {
    eng::Node& piece = scene.CreateNode("Xpieces");
    piece.SetActive(false);
    auto& source = MakeSource(piece, "sounds/place.wav");
    source.SetEnabled(false);
    piece.SetActive(true);
    // An explicit Play must be refused as well, not just the automatic one on activation.
    source.Play();
    EXPECT_TRUE(Played().empty());
    EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, LoopingMusicStopsWhenDisabledAndStartsAgainWhenEnabled) {
    FakeDevice device;
    eng::Audio::SetDevice(&device);
    eng::Node& holder = scene.CreateNode("Music");
    auto& music = MakeSource(holder, "sounds/music.ogg", true);
    Frames(1);  // made on an active node: it plays from its first frame
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_EQ(device.playing.size(), 1u);
    // No frame runs between the switch and the checks, so the channel has to be released within
    // SetEnabled. The same holds for Destroy below.
    music.SetEnabled(false);
    EXPECT_FALSE(music.IsPlaying());
    EXPECT_TRUE(device.playing.empty());
    music.SetEnabled(true);
    EXPECT_TRUE(music.IsPlaying());
    holder.Destroy();
    EXPECT_TRUE(device.playing.empty());
}

TEST_F(AudioSourceTest, WithoutADeviceLoopingSourcesStillReportTheirState) {
    eng::Node& holder = scene.CreateNode("Music");
    auto& music = MakeSource(holder, "sounds/music.ogg", true);
    auto& once = MakeSource(holder, "sounds/click.wav");
    Frames(1);
    // With no channel to ask, a looping source still counts as playing once started, while a
    // one-shot does not. Both plays were recorded all the same.
    EXPECT_TRUE(music.IsPlaying());
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(AudioSourceTest, SourceMadeActiveAndDisabledBeforeItsFirstFrameNeverPlays) {
    eng::Node& holder = scene.CreateNode("Music");
    auto& music = MakeSource(holder, "sounds/music.ogg", true);
    music.SetEnabled(false);  // the saved setting says music off
    Frames(3);
    EXPECT_TRUE(Played().empty());
}

TEST_F(AudioSourceTest, NoPlayOnActivateWaitsForPlay) {
    eng::Node& holder = scene.CreateNode("Click");
    auto& source = MakeSource(holder, "");
    // Cleared before any frame or activation could start the source. The off and on below would
    // otherwise play the clip.
    source.playOnActivate = false;
    source.clip = "sounds/click.wav";
    holder.SetActive(false);
    holder.SetActive(true);
    EXPECT_TRUE(Played().empty());
    source.Play();
    EXPECT_EQ(Played(), (std::vector<std::string>{"sounds/click.wav"}));
}

}  // namespace

// The window opens the sound device only after its first frame: music that started before then
// must begin sounding once the device is there, and a disabled source must stay silent.
TEST(AudioLateDeviceTest, LoopingMusicStartedWithoutADeviceSoundsOnceOneAppears) {
    eng::Scene scene;
    eng::HeadlessLoop loop(scene);
    eng::Node& music = scene.CreateNode("Music");
    auto& source = music.AddComponent<eng::AudioSource>();
    source.clip = "sounds/music.wav";
    source.loop = true;
    auto& effect = scene.CreateNode("Effect").AddComponent<eng::AudioSource>();
    effect.clip = "sounds/place.wav";
    loop.RunFrames(1);

    FakeDevice device;
    eng::Audio::SetDevice(&device);
    loop.RunFrames(1);
    // The music takes channel 0, the first the device hands out. The one-shot effect, also started
    // before the device came, is not made up for later.
    EXPECT_EQ(device.playing, (std::map<int, std::string>{{0, "sounds/music.wav (loop)"}}));
    loop.RunFrames(3);
    EXPECT_EQ(device.playing.size(), 1u);  // started once, not again every frame

    source.SetEnabled(false);
    EXPECT_TRUE(device.playing.empty());
    // The device is a local declared after the scene, so it is destroyed first and must be unset
    // before that.
    eng::Audio::SetDevice(nullptr);
}
