#!/usr/bin/env bash
# Installs what is missing, builds and runs every test headless: once in a plain build
# and once with AddressSanitizer and UndefinedBehaviorSanitizer, plus the fuzzers and
# the benchmarks. Any failure or sanitizer finding fails the run; so does a benchmark that
# crashes or reports no ratio, and so does a compiler warning in the project's code. Last,
# scripts/debian13.sh runs the build and the plain tests in a Debian 13 tree.
# SCOPORA_TEST_PLAIN_ONLY=1 runs the plain build's tests alone.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export CTEST_OUTPUT_ON_FAILURE=1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The tests' waits and time limits scale with one factor; the sanitizer build runs
# several times slower than the plain one. A factor set by the caller holds for both.
plain_factor=${SCOPORA_TEST_TIME_FACTOR:-2}
sanitizer_factor=${SCOPORA_TEST_TIME_FACTOR:-4}
# The leak checker's record of dynamic TLS blocks (from its __tls_get_addr hook) is at
# times a bogus range with this toolchain, and its tracer then crashes at exit ("Tracer
# caught signal 11"), depending only on memory layout. Without the hook the blocks are
# still reached from the threads' own TLS: no false report, and a real leak still fails.
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0"
# The toolkit wants a private runtime folder and warns in every process without one.
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

configure() { # <dir> <extra cmake args...>
    local dir=$1; shift
    # The run command's build has no tests and takes warnings as warnings; these builds
    # fail on any warning of the project's code.
    if [ ! -f "$dir/build.ninja" ] || grep -q '^SCOPORA_BUILD_TESTS:BOOL=OFF' "$dir/CMakeCache.txt" \
        || ! grep -q '^SCOPORA_WERROR:BOOL=ON' "$dir/CMakeCache.txt"; then
        cmake -S "$top" -B "$dir" -G Ninja "$@" -DSCOPORA_BUILD_TESTS=ON -DSCOPORA_WERROR=ON >/dev/null
    fi
}

plain_only=${SCOPORA_TEST_PLAIN_ONLY:-0}
if [ "$plain_only" = 1 ]; then
    configure "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build "$top/build" --parallel "$jobs"
    echo "== tests"
    (cd "$top/build" && SCOPORA_TEST_TIME_FACTOR=$plain_factor ctest -LE "fuzz|bench" --parallel "$jobs")
    exit 0
fi

echo "== fuzzers (clang, libFuzzer)"
configure "$top/build-fuzz" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSCOPORA_FUZZ=ON -DSCOPORA_BUILD_TESTS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build-fuzz" --parallel "$jobs" --target scopora_fuzzers
(cd "$top/build-fuzz" && ctest -L fuzz --no-tests=ignore --parallel "$jobs")

echo "== tests with AddressSanitizer and UndefinedBehaviorSanitizer"
configure "$top/build-asan" -DSCOPORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build "$top/build-asan" --parallel "$jobs"
(cd "$top/build-asan" && SCOPORA_TEST_TIME_FACTOR=$sanitizer_factor ctest -LE "fuzz|bench" --parallel "$jobs")

echo "== benchmarks (numbers reported, not judged)"
configure "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$top/build" --parallel "$jobs"
bench_log="$XDG_RUNTIME_DIR/bench.log"
bench_status=0
(cd "$top/build" && SCOPORA_TEST_TIME_FACTOR=$plain_factor ctest -L bench --no-tests=ignore -V) >"$bench_log" 2>&1 || bench_status=$?
# Shown without ctest's verbose bookkeeping.
grep -Ev '^(UpdateCTestConfiguration|Constructing a list|Done constructing|Updating test list|Added [0-9]+ tests|Checking test dependency|test [0-9]+$|[0-9]+: (Test command|Working Directory|Environment variables|Test timeout|  [A-Z_]+=))' \
    "$bench_log" || true
# ctest -V prefixes each line of a test's output with the test's number.
while read -r number name; do
    if ! grep -Eq "^$number: .*ratio [0-9]+(\.[0-9]+)?[[:space:]]*$" "$bench_log"; then
        echo "benchmark $name printed no ratio line" >&2
        bench_status=1
    fi
done < <(sed -nE 's/^ *Start +([0-9]+): +([^ ]+).*/\1 \2/p' "$bench_log")

echo "== tests"
(cd "$top/build" && SCOPORA_TEST_TIME_FACTOR=$plain_factor ctest -LE "fuzz|bench" --parallel "$jobs")

if [ "$bench_status" -ne 0 ]; then
    echo "== benchmarks failed (see above)" >&2
    exit 1
fi

echo "== Debian 13"
"$top/scripts/debian13.sh"
