#!/usr/bin/env bash
# The test command's Wayland stage: the program under a real compositor (sway, headless) as
# a native Wayland client, on private mock buses: its window maps, is drawn (a screenshot in
# out/, compared with the same window on X11), moves by a drag on its title bar, asks to be
# minimised; an idle task is measurable there, counts, is restarted by a virtual keyboard's
# key and locks the session on the mocked logind after a minute without input.
# Usage: scripts/test-wayland.sh [PROGRAM]  (default: the normal build's, build/test)
# sway refuses to run as root: as root the stage runs the checks as an ordinary user it
# makes (qzwayland), with a copy of the program and of the checks in a folder of that user.
# One line per check, then "wayland: N passed, N failed[, N skipped]"; a non-zero status on
# any failure.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root" || exit 1
user=qzwayland

passed=0
failed=0
skipped=0
finish() {
    local line="wayland: ${passed} passed, ${failed} failed"
    ((skipped == 0)) || line+=", ${skipped} skipped"
    echo "$line"
    ((failed == 0))
    exit
}
give_up() {
    echo "FAILED: $1"
    failed=$((failed + 1))
    finish
}

scripts/install-deps.sh --test >/dev/null || give_up "installing the stage's packages"
program=$(realpath "${1:-build/test/src/app/qzscheduler}" 2>/dev/null)
[[ -x "$program" ]] || give_up "no program at ${1:-build/test/src/app/qzscheduler}"
# The pointer the headless compositor lacks: a helper of the test build.
if [[ ! -x build/test/tests/wayland/virtual_pointer ]]; then
    if [[ ! -f build/test/build.ninja ]]; then
        cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQZ_WERROR=ON >/dev/null ||
            give_up "configuring build/test for the stage's helper"
    fi
    cmake --build build/test --target virtual_pointer >/dev/null ||
        give_up "building the stage's helper (virtual_pointer)"
fi

# A folder of the user's own: the program, the helper and the checks are copied in, so that
# the user needs no access to the clone.
scratch=$(mktemp -d /tmp/qz-wayland.XXXXXX) || give_up "no scratch folder"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/home" "$scratch/tmp" "$scratch/out"
cp "$program" "$scratch/qzscheduler"
cp build/test/tests/wayland/virtual_pointer tests/wayland/wayland_checks.py \
    tests/support/with_mocks.py "$scratch/"
as_user=()
if ((EUID == 0)); then
    id -u "$user" >/dev/null 2>&1 || useradd -m "$user" || give_up "making the user $user"
    chown -R "$user:" "$scratch"
    as_user=(runuser -u "$user" --)
fi

echo "=== wayland: sway, headless, with the program as its client"
# A clean environment: nothing of the caller's session, buses or display reaches the checks.
timeout -k 10 240 "${as_user[@]}" env -i PATH=/usr/local/bin:/usr/bin:/bin \
    HOME="$scratch/home" TMPDIR="$scratch/tmp" LANG=C.UTF-8 \
    /usr/bin/python3 "$scratch/with_mocks.py" --logind --notifications --xvfb -- \
    /usr/bin/python3 "$scratch/wayland_checks.py" "$scratch/qzscheduler" \
    "$scratch/virtual_pointer" "$scratch/out" >"$scratch/verdict" 2>"$scratch/trace"
code=$?
cat "$scratch/verdict"
passed=$((passed + $(grep -c '^ok: ' "$scratch/verdict")))
failed=$((failed + $(grep -c '^FAILED: ' "$scratch/verdict")))
skipped=$((skipped + $(grep -c '^skipped [^:]*: ' "$scratch/verdict")))
mkdir -p out
cp "$scratch"/out/* out/ 2>/dev/null
if ((code != 0)) && ! grep -q '^FAILED: ' "$scratch/verdict"; then
    echo "FAILED: the checks ended with status $code$( ((code == 124)) && echo ' (timed out)')"
    failed=$((failed + 1))
fi
if grep -q '^FAILED: ' "$scratch/verdict" || ((code != 0)); then
    tail -n 20 "$scratch/trace" | sed 's/^/    /'
fi
finish
