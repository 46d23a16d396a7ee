# The polling of the window tests, sourced by tests/app/session_test.sh,
# tests/app/launcher_install_test.sh and tests/app/win32/window_test.sh.
#
# Every deadline is given for an ordinary machine and multiplied by one
# setting, DRUMO_TEST_PATIENCE (1 when unset): CTest sets it for the tests
# from the CMake variable of that name, larger for the 32-bit Windows
# programs, which Wine runs under QEMU; a slow machine raises it there or in
# the environment.
drumo_patience=${DRUMO_TEST_PATIENCE:-1}

# patient SECONDS: SECONDS times the patience, in whole seconds.
patient() {
    awk -v s="$1" -v p="$drumo_patience" 'BEGIN { t = s * p; printf "%d\n", t == int(t) ? t : int(t) + 1 }'
}
now_ms() { date +%s%3N; }

# wait_for [--within SECONDS] COMMAND...: runs COMMAND every 0.1 s until it
# succeeds, for up to SECONDS (10 unless given) times the patience, measured
# on the clock (a slow COMMAND does not stretch it); status 1 when it never
# did. What COMMAND printed on its last run (output and errors) is left in
# $seen, for the message that tells what was last seen.
seen=
wait_for() {
    local within=10
    if [ "$1" = --within ]; then
        within=$2
        shift 2
    fi
    local end=$(($(now_ms) + 1000 * $(patient "$within")))
    while :; do
        if seen=$("$@" 2>&1); then
            return 0
        fi
        (($(now_ms) < end)) || return 1
        sleep 0.1
    done
}
