// A component's sound: the "Audio" component on an "Audio" node under the owner,
// heard through the silent recording backend.
#include "ComponentFixture.h"

#include "common/components/ZoComponent.h"

#include "engine/audio/AudioComponent.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Transition.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

using Op = eng::RecordingAudioBackend::Op;

// Each case gets its own temporary resource folder and a silent audio engine whose recorder logs
// the backend calls, so sound behaviour is checked by counting and reading logged operations.
class ZoComponentSoundTest : public ComponentFixture {
protected:
    void SetUp() override {
        ComponentFixture::SetUp();
        std::filesystem::create_directories(root);
        // The content is not real audio. The cases look only at logged calls, ids and paths.
        std::ofstream(root / "pour.mp3") << "x";
        eng::FileUtils& fu = eng::FileUtils::getInstance();
        // The root and search paths belong to a singleton shared by the whole test program. They
        // are saved before being replaced and put back in TearDown, or later cases would search a
        // deleted folder.
        savedRoot = fu.getResourceRoot();
        savedPaths = fu.getSearchPaths();
        fu.setResourceRoot(root.string());
        fu.setSearchPaths({""});
        eng::AudioEngine::useSilentBackend();
        // Fetched anew for every case, because TearDown destroys the engine it came from.
        rec = eng::AudioEngine::getInstance()->getRecorder();
    }
    void TearDown() override {
        eng::AudioEngine::destroyInstance();
        eng::FileUtils& fu = eng::FileUtils::getInstance();
        fu.setResourceRoot(savedRoot);
        fu.setSearchPaths(savedPaths);
        std::filesystem::remove_all(root);
        ComponentFixture::TearDown();
    }
    // The "Audio" node sits two levels down, owner to holder to "Audio", so the search has to go
    // below direct children. The component is attached last, when the tree is complete.
    ZoComponent* withSound(bool loop) {
        eng::Node* holder = eng::Node::create();
        eng::Node* audioNode = eng::Node::create();
        audioNode->setName("Audio");
        audioNode->addComponent(eng::AudioComponent::create("pour.mp3", loop));
        holder->addChild(audioNode);
        owner->addChild(holder);
        ZoComponent* c = ZoComponent::create();
        owner->addComponent(c);
        return c;
    }
    std::size_t count(Op op) const { return rec->callsOf(op).size(); }

    // The process id keeps test programs running side by side out of each other's folder.
    std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("mm_zosound_" + std::to_string(::getpid()));
    std::string savedRoot;
    std::vector<std::string> savedPaths;
    eng::RecordingAudioBackend* rec = nullptr;
};

TEST_F(ZoComponentSoundTest, ALoopStartsOnceThenPausesAndResumesTheSameEffect) {
    ZoComponent* c = withSound(true);
    ASSERT_TRUE(c->hasSound());
    c->playSound();
    c->playSound();
    EXPECT_EQ(count(Op::PlayEffect), 1u);
    const int id = c->getSoundId();
    EXPECT_NE(id, -1);
    c->pauseSound();
    // A paused loop is resumed under its old id, so PlayEffect stays at 1.
    c->playSound();
    EXPECT_EQ(count(Op::PauseEffect), 1u);
    ASSERT_EQ(count(Op::ResumeEffect), 1u);
    EXPECT_EQ(rec->callsOf(Op::ResumeEffect)[0].id, id);
    EXPECT_EQ(count(Op::PlayEffect), 1u);
    c->stopSound();
    EXPECT_EQ(c->getSoundId(), -1);
    EXPECT_EQ(count(Op::StopEffect), 1u);
}

TEST_F(ZoComponentSoundTest, AOneShotStartsAgainOnEveryCall) {
    ZoComponent* c = withSound(false);
    c->playSound();
    c->playSound();
    EXPECT_EQ(count(Op::PlayEffect), 2u);
    EXPECT_FALSE(c->isSoundPlaying());
}

TEST_F(ZoComponentSoundTest, DetachingStopsThePlayingEffect) {
    ZoComponent* c = withSound(true);
    c->playSound();
    // Read before detaching, which resets the id to -1.
    const int id = c->getSoundId();
    owner->removeComponent(c);
    // Detaching may log more than one stop. Only the last one has to name the effect.
    ASSERT_GE(count(Op::StopEffect), 1u);
    EXPECT_EQ(rec->callsOf(Op::StopEffect).back().id, id);
    EXPECT_EQ(c->getSoundId(), -1);
}

TEST_F(ZoComponentSoundTest, ChangeSoundReplacesTheFile) {
    std::ofstream(root / "stir.mp3") << "x";
    ZoComponent* c = withSound(false);
    c->changeSound("stir.mp3");
    c->playSound();
    ASSERT_EQ(count(Op::PlayEffect), 1u);
    EXPECT_NE(rec->callsOf(Op::PlayEffect)[0].path.find("stir.mp3"), std::string::npos);
}

} // namespace

// A looping sound stops as soon as its scene starts to leave (while the transition still shows
// it); a one-shot is left to end by itself.
TEST_F(ZoComponentSoundTest, ALoopStopsWhenItsSceneStartsToLeaveAOneShotPlaysOn) {
    ZoComponent* loop = withSound(true);
    loop->playSound();
    eng::Node* other = eng::Node::create();
    scene->addChild(other);
    eng::Node* audioNode = eng::Node::create();
    audioNode->setName("Audio");
    audioNode->addComponent(eng::AudioComponent::create("pour.mp3", false));
    other->addChild(audioNode);
    ZoComponent* oneShot = ZoComponent::create();
    other->addComponent(oneShot);
    oneShot->playSound();
    const int loopId = loop->getSoundId(), oneShotId = oneShot->getSoundId();
    ASSERT_TRUE(rec->isEffectActive(loopId));
    eng::Director::getInstance()->replaceScene(
        eng::TransitionFade::create(1.0, eng::Scene::create(), eng::Color3B::WHITE));
    driver.step(2);
    EXPECT_FALSE(rec->isEffectActive(loopId));
    EXPECT_EQ(loop->getSoundId(), -1);
    std::vector<int> stopped;
    for (const auto& c : rec->callsOf(Op::StopEffect))
        stopped.push_back(c.id);
    EXPECT_EQ(stopped, std::vector<int>{loopId}) << "the one-shot " << oneShotId << " is left to end";
}
