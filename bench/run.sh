#!/usr/bin/env bash
# Builds the program and the minimal reference windows (release) and measures them, after
# timing the sensors (one sample each, the process watch) and the program armed with each
# work-done trigger, and under headless sway with the idle trigger, against a plain countdown.
# Arguments go to bench/run.py (--runs N, --seconds S).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
scripts/install-deps.sh --test
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQZ_BUILD_TESTS=OFF -DQZ_BUILD_BENCH=ON >/dev/null
cmake --build build/bench
# One count of a program's processes with a thousand of them running (no display needed).
build/bench/bench/bench_process_watch
build/bench/bench/bench_activity_sample
/usr/bin/python3 bench/armed_triggers.py --build build/bench
# The idle trigger under a Wayland compositor (headless sway) against a countdown.
/usr/bin/python3 bench/idle_wayland.py --build build/bench
exec /usr/bin/python3 bench/run.py --build build/bench "$@"
