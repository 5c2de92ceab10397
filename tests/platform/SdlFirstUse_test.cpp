// SDL reads the CPU's features on first use without a lock. A thread that
// asks while another is still reading can store "no SSE2" for the whole
// process; SDL then has no audio converters and every clip fails to decode.
// These tests stall the first other thread that executes CPUID (the kernel's
// CPUID faulting) and check that the main thread's clip decode still works.
#include <SDL.h>
#include <asm/prctl.h>
#include <cpuid.h>
#include <gtest/gtest.h>
#include <semaphore.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/ui/Texture.h"
#include "support/Mp3Fixture.h"

namespace tv {
namespace {

#if defined(__x86_64__) && defined(ARCH_SET_CPUID)

bool SetCpuidFaulting(bool on) { return syscall(SYS_arch_prctl, ARCH_SET_CPUID, on ? 0 : 1) == 0; }

pid_t gMainThread = 0;
std::atomic<bool> gStallTaken{false};
sem_t gOtherThread;  // posted when the other thread stalls in CPUID or is done
sem_t gRelease;

// Runs CPUID for the faulting thread and steps over it. The first thread other
// than the main one to get here waits until the main thread lets it go.
void OnCpuid(int, siginfo_t*, void* context) {
  auto* regs = static_cast<ucontext_t*>(context)->uc_mcontext.gregs;
  const auto* ip = reinterpret_cast<const unsigned char*>(regs[REG_RIP]);
  if (ip[0] != 0x0F || ip[1] != 0xA2) {
    signal(SIGSEGV, SIG_DFL);  // a real fault: crash on returning to it
    return;
  }
  if (syscall(SYS_gettid) != gMainThread && !gStallTaken.exchange(true)) {
    sem_post(&gOtherThread);
    while (sem_wait(&gRelease) != 0) {
    }
  }
  unsigned a = 0, b = 0, c = 0, d = 0;
  SetCpuidFaulting(false);
  __cpuid_count(static_cast<unsigned>(regs[REG_RAX]), static_cast<unsigned>(regs[REG_RCX]), a, b, c, d);
  SetCpuidFaulting(true);
  regs[REG_RAX] = a;
  regs[REG_RBX] = b;
  regs[REG_RCX] = c;
  regs[REG_RDX] = d;
  regs[REG_RIP] += 2;
}

// A 1x1 PNG, written out so that no SDL call on this thread precedes the test.
const std::vector<std::uint8_t> kPixel = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52,
    0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1f, 0x15, 0xc4,
    0x89, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xf8, 0xdf, 0xc0, 0xf0,
    0x1f, 0x00, 0x06, 0x80, 0x02, 0x7f, 0x10, 0x4c, 0x1b, 0xe1, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
    0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

enum class First { Audio, Picture };

// In a fresh process: the audio opens first and another thread then makes a
// surface, or a picture starts decoding in the background first; either way
// the other thread's first CPUID is held while the main thread decodes a clip.
[[noreturn]] void DecodeBesideAnotherThread(First first) {
  gMainThread = static_cast<pid_t>(syscall(SYS_gettid));
  sem_init(&gOtherThread, 0, 0);
  sem_init(&gRelease, 0, 0);
  const std::vector<std::uint8_t> mp3 = test::SineMp3(0.2);  // mono: converted to the mixer's stereo
  struct sigaction sa {};
  sa.sa_sigaction = OnCpuid;
  sa.sa_flags = SA_SIGINFO;
  sigemptyset(&sa.sa_mask);
  if (sigaction(SIGSEGV, &sa, nullptr) != 0 || !SetCpuidFaulting(true)) std::_Exit(3);

  std::thread surfaceMaker;
  std::shared_ptr<Texture> picture;
  if (first == First::Audio) {
    if (!AudioSystem::Init(AudioSystem::Mode::Headless)) std::_Exit(4);
    surfaceMaker = std::thread([] {
      SDL_FreeSurface(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32));
      sem_post(&gOtherThread);
    });
    while (sem_wait(&gOtherThread) != 0) {
    }
  } else {
    picture = Texture::DecodeInBackground(kPixel, 1, 1, "pixel");
    while (!gStallTaken.load() && !picture->ready()) std::this_thread::yield();
    if (!AudioSystem::Init(AudioSystem::Mode::Headless)) std::_Exit(4);
  }

  std::string error;
  // A clip's samples may come from a worker, which may be the stalled
  // thread: they are asked for once it is let go.
  std::shared_ptr<AudioClip> clip = AudioClip::FromBytes(mp3, "0.mp3", &error);
  sem_post(&gRelease);
  const bool decoded = clip && clip->chunk();
  if (surfaceMaker.joinable()) surfaceMaker.join();
  if (picture) picture->ready();
  if (!decoded) std::fprintf(stderr, "%s\n", error.c_str());
  std::fflush(stderr);
  std::_Exit(decoded ? 0 : 1);
}

TEST(SdlFirstUse, ClipsDecodeWhileAnotherThreadIsFirstToReadTheCpu) {
  // Not every kernel and CPU can fault on CPUID; try it on this thread.
  if (!SetCpuidFaulting(true)) GTEST_SKIP() << "no CPUID faulting here";
  SetCpuidFaulting(false);
  // Each case must start from SDL's state of a new process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (First first : {First::Audio, First::Picture}) {
    SCOPED_TRACE(first == First::Audio ? "audio first" : "picture first");
    EXPECT_EXIT(DecodeBesideAnotherThread(first), ::testing::ExitedWithCode(0), "");
  }
}

#endif

}  // namespace
}  // namespace tv
