#!/usr/bin/env bash
# Runs the plain and the sanitizer test suites ROUNDS times (default 3) while stress-ng
# keeps every core busy, and lists every test that failed in any round. It builds first,
# as scripts/test.sh does, and runs the tests as it does: same environment, same time
# factors (SCOPORA_TEST_TIME_FACTOR, when set, overrides both).
#
#   scripts/loadtest.sh [ROUNDS]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-3}
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [ROUNDS]" >&2
    exit 2
fi
command -v stress-ng >/dev/null || { echo "loadtest: stress-ng is missing (scripts/setup.sh installs it)" >&2; exit 1; }

jobs=$(nproc)
plain_factor=${SCOPORA_TEST_TIME_FACTOR:-2}
sanitizer_factor=${SCOPORA_TEST_TIME_FACTOR:-4}
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The leak checker's record of dynamic TLS blocks (from its __tls_get_addr hook) is at
# times a bogus range with this toolchain, and its tracer then crashes at exit ("Tracer
# caught signal 11"), depending only on memory layout. Without the hook the blocks are
# still reached from the threads' own TLS: no false report, and a real leak still fails.
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0"
XDG_RUNTIME_DIR=$(mktemp -d)
export XDG_RUNTIME_DIR
work=$(mktemp -d)
stress_pid=""
cleanup() {
    if [ -n "$stress_pid" ]; then
        kill "$stress_pid" 2>/dev/null || true
        wait "$stress_pid" 2>/dev/null || true
    fi
    rm -rf "$XDG_RUNTIME_DIR" "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

configure() { # <dir> <extra cmake args...>
    local dir=$1; shift
    if [ ! -f "$dir/build.ninja" ]; then
        cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null
    fi
}

echo "== building"
configure "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
configure "$top/build-asan" -DSCOPORA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
cmake --build "$top/build" --parallel "$jobs"
cmake --build "$top/build-asan" --parallel "$jobs"

echo "== load: stress-ng on all $jobs cores"
stress-ng --cpu 0 --cpu-method all --quiet &
stress_pid=$!

# run <suite> <build dir> <factor> <round>: one pass of ctest; notes each failed test.
run() {
    local suite=$1 dir=$2 factor=$3 round=$4 start status=0
    start=$(date +%s)
    (cd "$dir" && SCOPORA_TEST_TIME_FACTOR=$factor ctest -LE "fuzz|bench" --parallel "$jobs" \
        --output-on-failure) >"$work/$suite-$round.log" 2>&1 || status=$?
    local failed=0
    if [ "$status" -ne 0 ]; then
        # ctest lists the failed tests as "<number>:<name>", one a line.
        if [ -s "$dir/Testing/Temporary/LastTestsFailed.log" ]; then
            while IFS=: read -r _ name; do
                echo "$suite $name" >>"$work/failures"
                failed=$((failed + 1))
            done <"$dir/Testing/Temporary/LastTestsFailed.log"
        else
            echo "$suite ctest-exit-$status" >>"$work/failures"
            failed=1
        fi
        cp "$work/$suite-$round.log" "$top/$(basename "$dir")/loadtest-$suite-$round.log"
    fi
    echo "round $round, $suite: $failed failed, $(($(date +%s) - start)) s, load $(cut -d' ' -f1-3 /proc/loadavg)"
}

begin=$(date +%s)
touch "$work/failures"
rm -f "$top"/build/loadtest-*.log "$top"/build-asan/loadtest-*.log
for round in $(seq 1 "$rounds"); do
    run plain "$top/build" "$plain_factor" "$round"
    run sanitizer "$top/build-asan" "$sanitizer_factor" "$round"
done

echo "== $rounds rounds of each suite under load in $(($(date +%s) - begin)) s"
if [ -s "$work/failures" ]; then
    echo "failed at least once (suite, test, times failed):"
    sort "$work/failures" | uniq -c | awk '{ printf "  %s %s: %d of '"$rounds"'\n", $2, $3, $1 }'
    echo "the logs of the failed rounds are in build*/loadtest-*.log"
    exit 1
fi
echo "no test failed"
