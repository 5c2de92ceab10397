// Frame cost of the engine: a still screen of many elements (should cost
// almost nothing), and one with sixty animated elements.
// Build with -DTOLVANE_BENCH=ON; run build/bench/tolvane_bench.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Motions.h"
#include "platform/backend/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace {

using namespace tv;

// Lays the images out ten to a row under one canvas and gives the first `animated` of them an
// Animator; those all share one controller and clip.
void BuildScreen(int images, int animated) {
  auto pulse = std::make_shared<AnimationClip>("pulse", 1.0f, true);
  // The scale ends at the 1.0 it began with, so a repeat joins without a jump.
  pulse->AddTrack("", TrackProperty::LocalScale).Key(0, 1.0f).Key(0.5f, 0.9f).Key(1, 1.0f);
  auto controller = std::make_shared<AnimatorController>("bench");
  controller->AddState("pulse", pulse);
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  for (int i = 0; i < images; ++i) {
    GameObject* o = GameObject::Create("Image", canvas);
    // With 200 images, i = 0 lands at (-450, -900) and i = 199, column 9 of row 19, at (450, 810).
    o->transform().SetAnchoredPosition({static_cast<float>(i % 10) * 100 - 450, static_cast<float>(i / 10) * 90 - 900});
    o->transform().SetSize(80, 80);
    o->AddComponent<Image>();
    if (i < animated) o->AddComponent<Animator>()->SetController(controller);
  }
}

void RunFrames(benchmark::State& state, int images, int animated) {
  Engine engine;
  auto backend = CreateHeadlessBackend({});
  backend->Attach(engine);
  BuildScreen(images, animated);
  // Ahead of the timed loop, so that the new screen's first work stays out of the figure.
  engine.Run(2);
  for (auto _ : state) engine.Step(1.0f / 60);
  // Detached while the engine it was attached to is still alive.
  backend->Detach();
}

void BM_StillScreen(benchmark::State& state) { RunFrames(state, 200, 0); }
void BM_SixtyAnimated(benchmark::State& state) { RunFrames(state, 200, 60); }

BENCHMARK(BM_StillScreen);
BENCHMARK(BM_SixtyAnimated);

}  // namespace

BENCHMARK_MAIN();
