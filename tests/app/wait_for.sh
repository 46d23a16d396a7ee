# The polling of the window tests, sourced by tests/app/session_test.sh and
# tests/app/win32/window_test.sh.

# wait_for COMMAND...: runs COMMAND every 0.1 s, its output dropped, until it
# succeeds, for up to 10 s; status 1 when it never did.
wait_for() {
    local _
    for _ in $(seq 100); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
    return 1
}
