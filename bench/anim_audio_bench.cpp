// Animation and audio on a busy street: many animated characters, and a mixer with many voices.
#include "platform/anim/animator.h"
#include "platform/anim/animator_controller_loader.h"
#include "platform/anim/humanoid_poser.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/generated_sounds.h"
#include "platform/log/log.h"
#include "platform/scene/engine.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::shared_ptr<const platform::AnimatorController> Example() {
    std::vector<std::string> errors;
    return platform::LoadAnimatorControllerFile(
        std::string(GRIDLOCK_CONTENT_DIR) + "/controllers/Example.json", errors);
}

// One engine frame with N walking characters, each an Animator and a HumanoidPoser.
void BM_Animation_FrameWithWalkers(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    platform::Engine engine;
    const platform::AssetRef<platform::AnimatorController> controller(Example(), "Example");
    // The controller is assigned before the object joins the engine, and the parameters are set
    // after. The animator reference outlives the move because only the unique_ptr changes hands,
    // not the heap object that holds the component.
    for (int i = 0; i < state.range(0); ++i) {
        auto body = std::make_unique<platform::GameObject>("Walker");
        auto& animator = body->AddComponent<platform::Animator>();
        animator.controller = controller;
        body->AddComponent<platform::HumanoidPoser>();
        engine.AddRoot(std::move(body));
        animator.SetBool("Moving", true);
        animator.SetFloat("Speed", 0.4f);
    }
    for (auto _ : state) engine.Frame(0.016);
    // Items are walker frames, so the reported rate can be compared between sizes: 1,000
    // iterations with 200 walkers count as 200,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Animation_FrameWithWalkers)->Arg(50)->Arg(200);

// Mixing one 60 Hz frame of N overlapping one-shots into a device that wants samples.
void BM_Audio_MixFrame(benchmark::State& state) {
    platform::Log::SetConsoleEnabled(false);
    // Must come before OpenOutputDevice, since SDL picks its audio driver when audio starts. The
    // dummy driver needs no sound hardware, and the final 1 replaces a value already in the
    // environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::Engine engine;
    auto& mixer = engine.Service<platform::AudioMixer>();
    mixer.OpenOutputDevice();
    auto& source = engine.CreateGameObject("Speaker").AddComponent<platform::AudioSource>();
    auto music = platform::MakeGeneratedSound("Music");
    for (auto _ : state) {
        // One-shots that ended in the previous mix are replaced off the clock, so each timed Mix
        // starts with at least N of them. With Arg 16 and 13 left, three are played here.
        state.PauseTiming();
        while (source.oneShotCount() < static_cast<size_t>(state.range(0))) source.PlayOneShot(music);
        state.ResumeTiming();
        mixer.Mix(1.0 / 60);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Audio_MixFrame)->Arg(1)->Arg(16);

}  // namespace
