# shellcheck shell=bash
# The guard that keeps every command of the checks inside a check's own container, tried
# on stand-ins before any container boots. Sourced by scripts/test-real-system.sh after
# checks.sh; test_guard prints "ok: ..." or "FAILED: ..." lines, what it did to standard
# error.

# standin ROOT OUT: a stand-in for a container's PID 1, started as nspawn starts one: a
# child of the starting process (unshare here) in PID and mount namespaces of its own, its
# root changed to ROOT without a new root mount, OUT bound at ROOT/qz/out and the host's
# programs below ROOT. With ROOT / it keeps the host's root. Sets nspawn_pid and pid1.
standin() {
    unshare --pid --mount --fork --kill-child --propagation private sh -ec '
        if [ "$1" = / ]; then exec sleep 60; fi
        mount --bind "$2" "$1/qz/out"
        for d in usr bin lib lib64 sbin; do
            [ ! -d "$1/$d" ] || [ -L "$1/$d" ] || mount -o bind,ro "/$d" "$1/$d"
        done
        exec chroot "$1" sleep 60' sh "$1" "$2" </dev/null >&2 &
    nspawn_pid=$!
    local i
    for ((i = 0; i < 100; i++)); do
        pid1=$(cat /proc/"$nspawn_pid"/task/*/children 2>/dev/null | awk '{ print $1 }')
        [[ -n "$pid1" && "$(cat "/proc/$pid1/comm" 2>/dev/null)" == sleep ]] && return 0
        sleep 0.1
    done
    echo "the stand-in did not start" >&2
    return 1
}

# Ends the stand-in: its PID 1 killed (unshare ignores SIGTERM while it waits), unshare ends
# with it.
standin_stop() {
    kill -KILL "$pid1" 2>/dev/null
    wait "$nspawn_pid" 2>/dev/null
    nspawn_pid='' pid1=''
}

# refused NAME: the guard must refuse the current stand-in, and inside must run nothing.
refused() {
    local why
    if why=$(may_enter); then
        fail "guard: $1: not refused"
    elif inside true 2>/dev/null; then
        fail "guard: $1: refused, yet a command was run"
    else
        pass "guard: $1: refused ($why)"
    fi
}

test_guard() (
    dir=$scratch/guard
    local fake=$dir/root link why
    mkdir -p "$dir/out" "$dir/copy" "$fake/qz/out" "$fake/usr"
    # The host's programs for the stand-in: its /usr, and its /bin, /lib... as they are
    # (links into /usr, or folders of their own).
    for link in bin lib lib64 sbin; do
        if [[ -L "/$link" ]]; then
            ln -s "$(readlink "/$link")" "$fake/$link"
        elif [[ -d "/$link" ]]; then
            mkdir "$fake/$link"
        fi
    done
    token=$(cat /proc/sys/kernel/random/uuid)
    echo "$token" >"$dir/out/.root-token"
    cp "$dir/out/.root-token" "$dir/copy/"

    # This script itself: the host's root and namespaces.
    pid1=$$ nspawn_pid=$(awk '{ print $4 }' /proc/$$/stat)
    refused "this script's own process"

    standin / "$dir/out" || { fail "guard: no stand-in"; return; }
    refused "a process in namespaces of its own with the host's root"
    standin_stop

    standin "$fake" "$dir/copy" || { fail "guard: no stand-in"; return; }
    refused "a root holding a look-alike of the folder, token and all"
    standin_stop

    # As nspawn started in a chroot: the namespace's first mount is the host's root.
    standin "$fake" "$dir/out" || { fail "guard: no stand-in"; return; }
    if ! why=$(may_enter); then
        fail "guard: the stand-in's own root: refused ($why)"
    elif inside test -e "$dir"; then
        fail "guard: the stand-in's own root: a command entered there sees this host's $dir"
    else
        pass "guard: the stand-in's own root: entered there, with none of the host's files"
    fi
    standin_stop
)
