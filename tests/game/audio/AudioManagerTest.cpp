/*
 * Runs the game's music and sound effects on a fixed-step runtime, with an audio system that is
 * mixed by hand instead of by a device. The fixture installs the content, takes the manager
 * instance and its music source, and the tests then make requests and step frames so the fade
 * routines can advance. A fade counts as finished when the manager has no running routine, and
 * loudness is measured by mixing a short buffer and taking its peak. The last test builds a
 * PowerUpAudioManager by hand in a runtime that has no AudioManager.
 */
#include "game/audio/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "game/audio/PowerUpAudioManager.h"

namespace {

using namespace engine;
using game::AudioManager;
using game::CombatSystem2D::PowerUpAudioManager;

// A clip of `seconds` at a constant level, so a mix shows the gain it was played with.
AudioClipHandle Tone(const std::string& name, float seconds, float level = 0.25f) {
  // The sample count is truncated to a whole number; every sample has the same value, so the peak
  // of a mix divided by `level` is the gain.
  std::vector<float> s(static_cast<size_t>(seconds * AudioClip::kSampleRate), level);
  return AudioClip::FromSamples(name, std::move(s), 1);
}

class AudioManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt.fixedStepMode = true;
    // Must come before instance(): the manager is created from a template in the installed
    // content.
    Content::Install(rt);
    am = AudioManager::instance();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use `am` and
    // `music` without checking them.
    ASSERT_NE(am, nullptr);
    music = am->audioSourceMusic.Get();
    ASSERT_NE(music, nullptr);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt.StepFixed();
  }
  // Steps until the music volume stops changing; returns the frames it took.
  int Settle(int limit = 400) {
    // Watches the running routines, not the volume itself. The check precedes the step, so the
    // result is 0 when no fade is running, and -1 when one is still running after `limit` frames.
    for (int i = 0; i < limit; ++i) {
      if (am->RunningRoutineCount() == 0) return i;
      rt.StepFixed();
    }
    return -1;
  }
  float Peak(int frames = 64) {
    // Two floats per frame, left and right. Mixing also moves playback forward by `frames`, which
    // some tests use on purpose.
    std::vector<float> buf(static_cast<size_t>(frames) * 2);
    audio.mixer().Mix(buf.data(), frames);
    float p = 0;
    for (float v : buf) p = std::max(p, std::fabs(v));
    return p;
  }

  Runtime rt;
  // Declared after `rt`, so it is built on a living runtime and destroyed before it.
  AudioSystem audio{rt, AudioOutput::Manual};
  AudioManager* am = nullptr;
  AudioSource* music = nullptr;
  AudioClipHandle title = Tone("music/title.ogg", 5), level = Tone("music/level.ogg", 5), boss = Tone("music/boss.ogg", 5);
};

// Two kinds of duplicate are tried, a second instance of the template and a bare
// PowerUpAudioManager. Both must be gone after one step.
TEST_F(AudioManagerTest, OneManagerFromItsTemplateSurvivingLoadsAndSecondCopiesRemoveThemselves) {
  EXPECT_EQ(am->gameObject()->scene(), rt.dontDestroyOnLoadScene());
  EXPECT_EQ(AudioManager::instance(), am);
  EXPECT_EQ(PowerUpAudioManager::instance(), am);
  EXPECT_EQ(music->outputGroup, AudioGroup::Music);
  EXPECT_EQ(am->audioSourceSfx->outputGroup, AudioGroup::Effects);
  EXPECT_EQ(music->volume, 1);  // applied at creation

  Ref<GameObject> copy = rt.Instantiate("Audio/AudioManager");
  Ref<GameObject> twin = rt.CreateObject("Twin");
  twin->AddComponent<PowerUpAudioManager>();
  rt.StepFixed();
  EXPECT_EQ(rt.FindObjectsOfType<AudioManager>().size(), 1u);
  EXPECT_TRUE(rt.FindObjectsOfType<PowerUpAudioManager>().empty());
  // A Ref reads as false once its object has been destroyed, so these two lines check the whole
  // objects and not only their components.
  EXPECT_FALSE(copy);
  EXPECT_FALSE(twin);
  // The service link must still name the first manager: a copy on its way out may neither replace
  // nor clear it.
  EXPECT_EQ(game::ServiceLink<game::IAudioMute>::Get(), am);
}

TEST_F(AudioManagerTest, FirstTrackFadesUpAtAHundredthPerFrame) {
  LogCapture log;
  am->PlayMusic(title);
  EXPECT_TRUE(log.Contains("currentMusic title"));
  EXPECT_EQ(am->currentMusic, title);
  EXPECT_EQ(music->clip, title);
  EXPECT_TRUE(music->loop);
  EXPECT_TRUE(music->isPlaying());
  // The first hundredth is added inside PlayMusic itself, before any frame is stepped.
  EXPECT_NEAR(music->volume, 0.01f, 1e-6);
  Frames(49);
  // 0.01 from the call plus 49 frames of 0.01 makes 0.5.
  EXPECT_NEAR(music->volume, 0.5f, 0.011f);
  int rest = Settle();
  EXPECT_NEAR(49 + rest, 100, 2);
  // Compared exactly: the fade has to end on 1 itself, not on a sum of hundredths close to it.
  EXPECT_EQ(music->volume, 1);
}

TEST_F(AudioManagerTest, TheTrackAlreadyPlayingIsNotRestarted) {
  am->PlayMusic(title);
  Settle();
  Frames(10);
  float t = music->time();
  // Mixing is what advances the playback position here. A restart would put it back to the
  // beginning and fail the strict comparison with `t` below.
  Peak(4410);  // a tenth of a second of playback
  LogCapture log;
  am->PlayMusic(title);
  EXPECT_EQ(am->RunningRoutineCount(), 0u);
  EXPECT_GT(music->time(), t);
  EXPECT_EQ(music->volume, 1);
  // The repeated request returns before it logs anything, unlike a request for a new track.
  EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(AudioManagerTest, ChangingTrackFadesDownSwitchesAndFadesUpTowardsTheNewestRequest) {
  am->PlayMusic(title);
  Settle();
  LogCapture log;
  am->PlayMusic(level);
  EXPECT_TRUE(log.Contains("ChangeMusicEffect"));
  Frames(30);
  EXPECT_EQ(music->clip, title);  // still fading the old one down
  // One step in the call and 30 in the frames take 31 hundredths off full volume: 1 - 0.31 = 0.69.
  EXPECT_NEAR(music->volume, 0.69f, 0.011f);
  am->PlayMusic(boss);            // restarts the change from where the volume is
  EXPECT_EQ(am->currentMusic, boss);
  int frames = 0;
  while (music->clip == title && frames < 200) rt.StepFixed(), ++frames;
  // About 0.69 is left to fade at 0.01 per frame, so the switch comes after some 70 frames. A fade
  // restarted from full volume would need about 100.
  EXPECT_NEAR(frames, 70, 2);
  EXPECT_EQ(music->clip, boss);
  EXPECT_TRUE(music->isPlaying());
  // The clip is swapped only at the bottom of the fade, at most about one step above silence.
  EXPECT_LE(music->volume, 0.011f);
  Settle();
  EXPECT_EQ(music->volume, 1);
  EXPECT_EQ(music->clip, boss);
}

TEST_F(AudioManagerTest, AfterStopMusicAnotherTrackSwitchesAtOnceAndFadesIn) {
  am->PlayMusic(title);
  Settle();
  am->StopMusic();
  Settle();
  // Not compared with 0 exactly, since the last step of the fade down may end slightly below it.
  EXPECT_LE(music->volume, 0);
  EXPECT_TRUE(music->isPlaying());  // the track keeps running silently
  am->PlayMusic(level);
  // With nothing left to fade down, the clip changes within the call, without a frame in between.
  EXPECT_EQ(music->clip, level);
  Frames(20);
  EXPECT_NEAR(music->volume, 0.2f, 0.02f);
  Settle();
  EXPECT_EQ(music->volume, 1);
}

TEST_F(AudioManagerTest, TheStoppedTrackAskedForAgainIsHeardAgain) {
  am->PlayMusic(title);
  Settle();
  // A full fade takes about 100 frames, so 40 leaves the volume near 0.6 and 150 is more than
  // enough for silence. The second round starts from full volume because the first one settles
  // there.
  for (int stopFrames : {40, 150}) {  // halfway down, and all the way to silence
    SCOPED_TRACE(stopFrames);
    am->StopMusic();
    Frames(stopFrames);
    float before = music->volume;
    float t = music->time();
    am->PlayMusic(title);
    rt.StepFixed();
    EXPECT_GE(music->volume, before);  // back up from where it was, no dip to 0
    EXPECT_GE(music->time(), t);       // the same playback, not restarted
    Settle();
    EXPECT_EQ(music->volume, 1);
    EXPECT_EQ(music->clip, title);
    // The clip's level is 0.25, so a peak above 0.2 proves that it is really heard and not only
    // that the volume field is right.
    EXPECT_GT(Peak(), 0.2f);
  }
}

TEST_F(AudioManagerTest, AskingForTheTrackBeingReplacedCancelsTheChange) {
  am->PlayMusic(title);
  Settle();
  am->PlayMusic(level);
  Frames(30);
  // The clip has not been swapped yet at this point, so the manager only has to turn the fade
  // round and forget `level`.
  am->PlayMusic(title);
  EXPECT_EQ(am->currentMusic, title);
  Settle();
  EXPECT_EQ(music->clip, title);
  EXPECT_EQ(music->volume, 1);
}

TEST_F(AudioManagerTest, MutingAppliesAfterTheFrameAndMakesFadeUpsEndSilent) {
  am->MuteMusic();
  // The call only changes the wanted volume; the source keeps its old one until the next step.
  EXPECT_EQ(music->volume, 1);
  rt.StepFixed();
  EXPECT_EQ(music->volume, 0);
  am->PlayMusic(title);
  // The fade-up aims at the wanted volume, which is now 0, so there is nothing to climb.
  EXPECT_EQ(am->RunningRoutineCount(), 0u);  // the fade-up ended at once
  EXPECT_EQ(music->volume, 0);

  am->MuteSfx();
  rt.StepFixed();
  EXPECT_EQ(am->audioSourceSfx->volume, 0);
  EXPECT_EQ(am->GetSfxVolume(), 0);
}

TEST_F(AudioManagerTest, VolumeCheckOnlyTouchesSourcesWhenTheWantedVolumeChanges) {
  music->volume = 0.3f;  // as a fade leaves it
  rt.StepFixed();
  // The check compares the wanted volume with the one last applied, not with the source. Otherwise
  // it would overwrite a fade in every frame.
  EXPECT_EQ(music->volume, 0.3f);
  am->musicVolume = 0.6f;
  am->sfxVolume = 0.4f;
  rt.StepFixed();
  EXPECT_EQ(music->volume, 0.6f);
  EXPECT_EQ(am->audioSourceSfx->volume, 0.4f);
  // The remembered value follows what was applied, so the next frame sees no change.
  EXPECT_EQ(am->_musicVolume, 0.6f);
  am->PlayMusic(nullptr);
  EXPECT_EQ(music->clip, nullptr);
}

TEST_F(AudioManagerTest, PitchGoesToTheMusicSource) {
  am->ChangePitch(0.5f);
  EXPECT_EQ(music->pitch, 0.5f);
  am->ChangePitch(1);
  EXPECT_EQ(music->pitch, 1);
}

TEST_F(AudioManagerTest, OneShotsPlayLouderTheLongerTheClip) {
  struct Case {
    float seconds;
    float expectedPeak;
  };
  // The tone's level is 0.25, so a peak of 0.125 means a gain of 0.5 for half a second, and 0.5
  // means a gain of 2 for two seconds.
  for (Case c : {Case{0.5f, 0.125f}, Case{2.f, 0.5f}}) {
    // Voices left from the previous case would add to the measured peak.
    audio.mixer().StopAll();
    am->PlaySfx(Tone("sounds/x.wav", c.seconds));
    EXPECT_NEAR(Peak(), c.expectedPeak, 1e-4) << c.seconds;
  }
  audio.mixer().StopAll();
  // An empty handle and an empty list are both accepted and start no voice.
  am->PlaySfx(AudioClipHandle{});
  am->PlaySfx(std::vector<AudioClipHandle>{});
  EXPECT_EQ(audio.mixer().voiceCount(), 0u);
}

TEST_F(AudioManagerTest, ListFormPicksUniformlyWithTheSeededGenerator) {
  // Equal lengths give equal gains, so the peak alone, 0.1, 0.2 or 0.3, tells which clip was
  // picked.
  std::vector<AudioClipHandle> clips = {Tone("a", 1, 0.1f), Tone("b", 1, 0.2f), Tone("c", 1, 0.3f)};
  rt.random.Seed(11);
  int seen[3] = {0, 0, 0};
  for (int i = 0; i < 300; ++i) {
    audio.mixer().StopAll();
    am->PlaySfx(clips);
    float p = Peak(8);
    for (int k = 0; k < 3; ++k)
      if (std::fabs(p - 0.1f * static_cast<float>(k + 1)) < 1e-4) ++seen[k];
  }
  // Every draw must match one of the three levels; a silent or doubled voice would be missing from
  // this sum.
  EXPECT_EQ(seen[0] + seen[1] + seen[2], 300);
  // An even choice gives about 100 each; 70 leaves room for chance, and the fixed seed makes the
  // result repeatable.
  for (int k = 0; k < 3; ++k) EXPECT_GT(seen[k], 70) << k;
}

TEST_F(AudioManagerTest, LoopsAreOnePerOwnerAndStopAtOnce) {
  AudioClipHandle fire = AudioClip::Load("sounds/explosion.wav");
  ASSERT_NE(fire, nullptr);
  GameObject* owner = rt.CreateObject("Torch");
  am->sfxVolume = 0.7f;
  am->PlaySfx(owner, fire, true);
  // The owner already has a playing loop, so this call adds none.
  am->PlaySfx(owner, fire, true);
  ASSERT_EQ(am->audioLoops.size(), 1u);
  AudioSource* loop = am->LoopOf(owner);
  ASSERT_NE(loop, nullptr);
  EXPECT_EQ(loop->gameObject()->name, "Sfxexplosion_" + std::to_string(owner->id()));
  EXPECT_EQ(loop->transform().parent(), &am->transform());
  // No frame has been stepped since sfxVolume was set, so a new loop must take the wanted volume
  // when it is created.
  EXPECT_EQ(loop->volume, 0.7f);
  EXPECT_TRUE(loop->loop);
  EXPECT_TRUE(loop->isPlaying());
  EXPECT_EQ(am->audioLoops[0].instanceId, std::to_string(owner->id()));

  am->StopSfx(owner, nullptr);  // the clip is not compared
  EXPECT_TRUE(am->audioLoops.empty());
  // The object is still there to be asked, because a stopped loop is destroyed only in the next
  // step.
  EXPECT_FALSE(loop->isPlaying());
  am->PlaySfx(owner, fire, true);  // the same frame: registered anew
  EXPECT_EQ(am->audioLoops.size(), 1u);
  rt.StepFixed();
  // The old and the new loop share one name. Finding the new one shows that the old object has
  // gone and that its removal did not take the new one with it.
  EXPECT_EQ(am->transform().Find("Sfxexplosion_" + std::to_string(owner->id())), &am->LoopOf(owner)->transform());

  am->PlaySfx(owner, fire, false);  // not a loop: a one-shot, the loop stays
  EXPECT_EQ(am->audioLoops.size(), 1u);
  // A loop is kept under its owner's id, so without an owner none is registered.
  am->PlaySfx(nullptr, fire, true);
  EXPECT_EQ(am->audioLoops.size(), 1u);
}

TEST_F(AudioManagerTest, LoopsThatStoppedArePurgedAndSceneLoadsClearThemAll) {
  AudioClipHandle hum = Tone("sounds/hum.wav", 1);
  GameObject* a = rt.CreateObject("A");
  GameObject* b = rt.CreateObject("B");
  GameObject* c = rt.CreateObject("C");
  am->PlaySfx(a, hum, true);
  am->PlaySfx(b, hum, true);
  // Stopped at the source, not through StopSfx, so its entry is still in the list.
  am->LoopOf(a)->Stop();
  // Taken before the purge, after which LoopOf(a) returns null.
  Ref<GameObject> stopped = am->LoopOf(a)->gameObject();
  am->PlaySfx(c, hum, true);  // purges after registering
  EXPECT_EQ(am->audioLoops.size(), 2u);
  EXPECT_EQ(am->LoopOf(a), nullptr);
  rt.StepFixed();
  EXPECT_FALSE(stopped);

  std::vector<Ref<AudioSource>> sources = {am->LoopOf(b), am->LoopOf(c)};
  rt.Broadcast<game::ISceneStateReporter>([](game::ISceneStateReporter& r) { r.OnLoadSceneStart(); });
  EXPECT_TRUE(am->audioLoops.empty());
  for (auto& s : sources) EXPECT_FALSE(s->isPlaying());
  // Played in the same frame as the clearing: the new loop must outlive the removal of the old
  // ones.
  am->PlaySfx(b, hum, true);
  EXPECT_EQ(am->audioLoops.size(), 1u);
  rt.StepFixed();
  for (auto& s : sources) EXPECT_FALSE(s);
  EXPECT_TRUE(am->LoopOf(b)->isPlaying());
}

TEST(PowerUpAudioManager, PlaysTracksWithTheirOwnLoopSetting) {
  Runtime rt;
  rt.fixedStepMode = true;
  AudioSystem audio(rt, AudioOutput::Manual);
  GameObject* go = rt.CreateObject("PowerUpAudio");
  // Kept inactive while it is put together, so the manager wakes with its music source already
  // assigned.
  go->SetActive(false);
  auto* p = go->AddComponent<PowerUpAudioManager>();
  p->audioSourceMusic = go->AddComponent<AudioSource>();
  go->SetActive(true);
  rt.StepFixed();
  ASSERT_FALSE(go->isPendingDestroy());  // no AudioManager registered: it stays
  AudioClipHandle a = Tone("a", 1), b = Tone("b", 1);
  p->PlayMusic(a, false);
  EXPECT_FALSE(p->audioSourceMusic->loop);
  EXPECT_FALSE(p->loopMusic);
  // Without the second argument a track loops, so the earlier `false` must not carry over.
  p->PlayMusic(b);
  // A fade down and up takes about 200 frames at most. The bound turns a fade that never ends into
  // a failed check instead of a hang.
  for (int i = 0; i < 300 && p->RunningRoutineCount(); ++i) rt.StepFixed();
  EXPECT_EQ(p->audioSourceMusic->clip, b);
  EXPECT_TRUE(p->audioSourceMusic->loop);
  p->ChangePitchMusic(0.5f);
  EXPECT_EQ(p->audioSourceMusic->pitch, 0.5f);
}

}  // namespace
