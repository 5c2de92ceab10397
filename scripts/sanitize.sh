#!/usr/bin/env bash
# Builds the game and the whole suite under a sanitizer and runs the tests;
# any report fails the run.
#   bash scripts/sanitize.sh          AddressSanitizer + UndefinedBehaviorSanitizer, every test
#   bash scripts/sanitize.sh thread   ThreadSanitizer, the tests that run other threads
#                                     (downloads, audio, the advert provider, picture
#                                     and clip decoding on the workers)
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-address}"
jobs="${TOLVANE_TEST_JOBS:-$(nproc)}"
bash scripts/setup.sh

case "$kind" in
  address)
    dir=build-asan
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE=ON >/dev/null
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
    filter=()
    ;;
  thread)
    dir=build-tsan
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_SANITIZE_THREAD=ON >/dev/null
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/support/tsan.supp"
    filter=(-R 'Bundle|Download|Fetch|Content|Audio|Ads|Advert|Banner|Interstitial|Reward|GoogleAds|LocalServer|Opening|^Texture\.|^LevelPlay\.|^ResourcesTest\.')
    ;;
  *)
    echo "usage: $0 [address|thread]" >&2
    exit 2
    ;;
esac

cmake --build "$dir"
cd "$dir"
if [ "$kind" = address ]; then
  # The tests that open a real window load the system's X11 and GL drivers,
  # which SDL unloads before the leak check: their leaks can be neither named
  # nor suppressed. Those tests run with every check but the leak check.
  window='^(SdlBackend|SdlWindowClick)\.'
  ctest --output-on-failure -j "$jobs" -E "$window"
  ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest --output-on-failure -j "$jobs" -R "$window"
else
  ctest --output-on-failure -j "$jobs" "${filter[@]}"
fi
