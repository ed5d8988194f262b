#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless: once in a plain build
# and once with AddressSanitizer and UndefinedBehaviorSanitizer, plus the fuzzers and
# the benchmarks. Any failure or sanitizer finding fails the run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"

configure() { # <dir> <extra cmake args...>
    local dir=$1; shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
    fi
}

echo "== fuzzers (clang, libFuzzer)"
configure "$top/build-fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSCOPORA_FUZZ=ON -DSCOPORA_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build-fuzz" --parallel "$jobs" --target scopora_fuzzers
(cd "$top/build-fuzz" && ctest -L fuzz --no-tests=ignore --parallel "$jobs")

echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
configure "$top/build-asan" -DSCOPORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build "$top/build-asan" --parallel "$jobs"
(cd "$top/build-asan" && ctest -LE "fuzz|bench" --parallel "$jobs")

echo "== benchmarks (reported, not judged)"
configure "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" --parallel "$jobs"
(cd "$top/build" && ctest -L bench --no-tests=ignore -V | grep -v '^[0-9]*: Test command' || true)

echo "== tests"
(cd "$top/build" && ctest -LE "fuzz|bench" --parallel "$jobs")
