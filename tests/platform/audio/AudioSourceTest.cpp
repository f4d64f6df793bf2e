// Audio sources on the headless device.
#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "platform/core/Log.h"
#include "platform/core/Pool.h"

namespace pg::test {
namespace {

using V = std::vector<std::string>;

TEST_F(AudioFixture, StopEndsTheSourcesClipAndItsOneShotsOnly) {
    AudioSource* fx = Source("music", true);
    AudioSource* other = Source();
    fx->Play();
    fx->PlayOneShot("click");
    fx->PlayOneShot(AudioClip("gun"));
    other->PlayOneShot("gun");
    // Voices are listed by clip name only, so the two guns look alike here. The isPlaying checks
    // after the Stop tell which source the surviving one belongs to.
    EXPECT_EQ(Sounding(), (V{"music", "click", "gun", "gun"}));
    EXPECT_TRUE(fx->isPlaying());
    fx->Stop();
    EXPECT_EQ(Sounding(), (V{"gun"}));
    EXPECT_FALSE(fx->isPlaying());
    EXPECT_TRUE(other->isPlaying());
}

TEST_F(AudioFixture, StopClipEndsTheClipAloneAndItsOneShotsCarryOn) {
    AudioSource* s = Source("music", true);
    s->Play();
    s->PlayOneShot("click");
    s->StopClip();
    EXPECT_EQ(Sounding(), (V{"click"}));
    EXPECT_TRUE(s->isPlaying()) << "its one-shot still sounds";
    s->StopClip();  // nothing left to end
    EXPECT_EQ(Sounding(), (V{"click"}));
    s->Play();
    EXPECT_EQ(Sounding(), (V{"click", "music"})) << "the clip plays again";
    // A frame step is when a source notices that its clip field and its sounding voice disagree,
    // so the restarted voice has to pass that check after StopClip ended the earlier one.
    StepFrame(engine);
    EXPECT_EQ(Sounding(), (V{"click", "music"})) << "and is not taken for an old one";
}

TEST_F(AudioFixture, PlayRestartsTheClipAndLeavesOneShotsAlone) {
    AudioSource* s = Source("music");
    s->Play();
    s->PlayOneShot("gun");
    // 0.2 s is short of the gun's 0.25 s, so the one-shot is still sounding when the clip
    // restarts.
    Run(0.2);
    s->Play();
    // The restart is a new voice, so music moves behind the older gun, and its position is back at
    // 0 rather than 0.2.
    EXPECT_EQ(Sounding(), (V{"gun", "music"}));
    EXPECT_NEAR(device.Voices()[1].position, 0, 1e-9);
}

TEST_F(AudioFixture, TheSourcesVolumeAndMuteReachEverythingItPlays) {
    AudioSource* s = Source("music", true);
    s->volume = 0.5f;
    s->Play();
    s->PlayOneShot("gun", 0.5f);
    ASSERT_EQ(device.Voices().size(), 2u);
    const VoiceId main = device.Voices()[0].id;
    const VoiceId shot = device.Voices()[1].id;
    // A voice's loudness is the source's volume times the one-shot's own scale: 0.5 for the clip,
    // 0.5 × 0.5 = 0.25 for the gun. After the field drops to 0.2 the same product gives 0.2 and
    // 0.1.
    EXPECT_FLOAT_EQ(device.Loudness(main), 0.5f);
    EXPECT_FLOAT_EQ(device.Loudness(shot), 0.25f);

    s->volume = 0.2f;  // a plain field write, as the settings popup does
    // A plain field write reaches voices already sounding only when a frame runs, whereas SetMute
    // and SetVolume below are checked with no frame between.
    StepFrame(engine);
    EXPECT_FLOAT_EQ(device.Loudness(main), 0.2f);
    EXPECT_FLOAT_EQ(device.Loudness(shot), 0.1f);

    s->SetMute(true);
    EXPECT_FLOAT_EQ(device.Loudness(main), 0);
    s->SetMute(false);
    s->SetVolume(3);  // clamped
    EXPECT_FLOAT_EQ(device.Loudness(main), 1);

    // Sound switched off, then a one-shot in the same frame: silent from its start.
    s->volume = 0;
    // No frame has run since the field write, so the last volume applied to the group is still 1.
    // PlayOneShot itself has to bring the group up to date, or the click would start at full
    // loudness.
    s->PlayOneShot("click");
    EXPECT_FLOAT_EQ(device.Loudness(device.Voices().back().id), 0);
}

TEST_F(AudioFixture, LoopingClipsGoOnAndOthersEndWithTheirLength) {
    AudioSource* once = Source("gun");
    AudioSource* looped = Source("gun", true);
    once->Play();
    looped->Play();
    Run(0.2);
    EXPECT_TRUE(once->isPlaying());
    // 0.2 + 0.1 = 0.3 s passes the gun's 0.25 s length, which ends the voice that does not loop.
    Run(0.1);
    EXPECT_FALSE(once->isPlaying());
    Run(1);
    EXPECT_TRUE(looped->isPlaying());
    // Looping off: the pass under way is the last.
    looped->loop = false;
    StepFrame(engine);
    // Longer than one whole 0.25 s pass, so the last pass is over wherever it stood when looping
    // went off.
    Run(0.26);
    EXPECT_FALSE(looped->isPlaying());
}

TEST_F(AudioFixture, LoopingSwitchedOnAfterPlayKeepsTheClipGoing) {
    // The gun: set the clip, start it, then turn looping on.
    AudioSource* gun = Source();
    gun->SetClip("gun");
    gun->Play();
    gun->loop = true;
    // The first frame of this run carries the late loop flag to the voice, well before the 0.25 s
    // clip would end.
    Run(1);
    EXPECT_TRUE(gun->isPlaying());
    EXPECT_EQ(Sounding(), (V{"gun"}));
    // Played keeps a record of every start, ended voices included, so a stop and restart would
    // show up as 2.
    EXPECT_EQ(device.Played().size(), 1u) << "one voice carries on, nothing restarts";
}

TEST_F(AudioFixture, ChangingTheClipStopsTheOldOne) {
    AudioSource* s = Source("music", true);
    s->Play();
    s->PlayOneShot("click");
    s->SetClip("gun");
    // SetClip ends the old clip at once, while the direct field write below takes effect only at
    // the next frame. In both cases the one-shot is left sounding.
    EXPECT_EQ(Sounding(), (V{"click"}));
    s->Play();
    s->clip = "music";  // written straight into the field
    StepFrame(engine);
    EXPECT_EQ(Sounding(), (V{"click"}));
}

TEST_F(AudioFixture, ASwitchedOffSourcePlaysNothingAndStopsWhenSwitchedOff) {
    AudioSource* s = Source("music", true);
    s->SetEnabled(false);
    s->Play();
    s->PlayOneShot("click");
    EXPECT_TRUE(device.Played().empty());

    s->SetEnabled(true);
    s->Play();
    s->PlayOneShot("click");
    s->gameObject()->SetActive(false);
    EXPECT_TRUE(device.Voices().empty()) << "an object switched off falls silent";
    s->Play();
    // The two starts are those made while the source was on. Play on the inactive object adds
    // none.
    EXPECT_EQ(device.Played().size(), 2u);
}

TEST_F(AudioFixture, PlayOnAwakeStartsWhenTheSourceComesOn) {
    AudioSource* s = Source("music", true);
    s->playOnAwake = true;
    // The source was already active when the flag was set, so nothing starts until it is switched
    // off and on again, through either its object or the component.
    EXPECT_TRUE(device.Played().empty());
    s->gameObject()->SetActive(false);
    s->gameObject()->SetActive(true);
    EXPECT_EQ(Sounding(), (V{"music"}));
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_EQ(Sounding(), (V{"music"}));
    EXPECT_EQ(device.Played().size(), 2u);
}

TEST_F(AudioFixture, PausingHoldsEveryVoiceWhereItIs) {
    AudioSource* s = Source("gun");
    s->Play();
    Run(0.1);
    engine.Get<AudioSystem>().SetPaused(true);
    // The device's clock is the engine's unscaled time, which these frames keep moving. A full
    // second would outlast the 0.25 s clip, so only the pause keeps the position at 0.1.
    Run(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(device.Voices()[0].position, 0.1, 1e-6);
    engine.Get<AudioSystem>().SetPaused(false);
    // 0.1 s before the pause plus 0.2 s after it exceeds 0.25 s.
    Run(0.2);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, WithoutADeviceSourcesDoNothing) {
    engine.Get<AudioSystem>().SetDevice(nullptr);
    AudioSource* s = Source("music", true);
    s->Play();
    s->PlayOneShot("click");
    s->volume = 0.3f;
    StepFrame(engine);
    EXPECT_FALSE(s->isPlaying());
    s->Stop();
    // Back on a device, the source plays there with its own volume.
    engine.Get<AudioSystem>().SetDevice(&device);
    // The volume was set while there was no device, and no frame runs between reattaching and this
    // call, so Play has to apply 0.3 itself.
    s->Play();
    ASSERT_EQ(device.Voices().size(), 1u);
    EXPECT_FLOAT_EQ(device.Loudness(device.Voices()[0].id), 0.3f);
}

TEST_F(AudioFixture, AMissingClipIsLoggedOnceAndPlaysNothing) {
    CaptureLog(true);
    ClearCapturedLog();
    AudioSource* s = Source("nope");
    s->Play();
    s->Play();
    s->PlayOneShot("nope");
    // Three attempts through two different calls must leave one line naming the file.
    int lines = 0;
    for (const auto& l : CapturedLog()) lines += l.find("audio/nope.wav") != std::string::npos;
    CaptureLog(false);
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(device.Played().empty());
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioFixture, EachCopyOfASourceHasItsOwnGroup) {
    // Built without the fixture's Source helper, which turns playOnAwake off, so each spawned copy
    // starts its clip by itself.
    GameObject* proto = engine.CreateDormant("Egg", nullptr, true);
    auto* ps = proto->AddComponent<AudioSource>();
    ps->clip = "music";
    ps->loop = true;
    GameObject* a = Spawn(proto);
    GameObject* b = Spawn(proto);
    EXPECT_EQ(Sounding(), (V{"music", "music"})) << "playOnAwake on each spawn";
    // The original is sounding while it is copied. The copy must start a voice in a group of its
    // own, or stopping the original would silence it too.
    GameObject* c = engine.Instantiate(*a);
    EXPECT_EQ(device.Voices().size(), 3u);
    a->GetComponent<AudioSource>()->Stop();
    EXPECT_TRUE(b->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(c->GetComponent<AudioSource>()->isPlaying());
    EXPECT_FALSE(a->GetComponent<AudioSource>()->isPlaying());

    Recycle(b);
    // The original was stopped and b falls silent on being recycled, which leaves only c's voice.
    EXPECT_EQ(device.Voices().size(), 1u);
    GameObject* again = Spawn(proto);
    // The pool hands back the same object, so the checks below really cover a reused source and
    // not a new one.
    ASSERT_EQ(again, b);
    again->GetComponent<AudioSource>()->SetVolume(0.5f);
    c->GetComponent<AudioSource>()->Stop();
    EXPECT_EQ(Sounding(), (V{"music"})) << "the reused instance keeps a group of its own";
    EXPECT_FLOAT_EQ(device.Loudness(device.Voices()[0].id), 0.5f);
}

}  // namespace
}  // namespace pg::test
