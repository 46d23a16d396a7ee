#!/usr/bin/env bash
# scripts/wine-run.sh against a stand-in for Wine whose runs are scripted: a
# run is made again only when the program wrote nothing and failed or hung,
# each rerun is noted once, and the last run's output and exit code are the
# result.
#
#   wine_run_test.sh
set -uo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
run="$here/../../scripts/wine-run.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# The stand-in: its Nth run does what the Nth word of its first argument says.
cat >"$work/wine" <<'STAND_IN'
#!/usr/bin/env bash
count="$WORK/count"
n=$(($(cat "$count" 2>/dev/null || echo 0) + 1))
echo "$n" >"$count"
read -r -a plan <<<"${1//,/ }"
case ${plan[n - 1]:-${plan[-1]}} in
silent) exit 3 ;;
hang) exec sleep 30 ;;
fails) echo "[  FAILED  ] one test"; exit 1 ;;
warns) echo "a warning" >&2; exit 1 ;;
passes) echo "[  PASSED  ] 1 test"; exit 0 ;;
quiet) exit 0 ;;
esac
STAND_IN
chmod +x "$work/wine"
export WORK=$work

# plan | runs | reruns noted | exit code | output
cases=(
    "passes|1|0|0|[  PASSED  ] 1 test"
    "quiet|1|0|0|"
    "fails|1|0|1|[  FAILED  ] one test"
    "warns|1|0|1|a warning"
    "silent,passes|2|1|0|[  PASSED  ] 1 test"
    "silent,silent,fails|3|2|1|[  FAILED  ] one test"
    "silent|3|2|3|"
    "hang,passes|2|1|0|[  PASSED  ] 1 test"
)
for row in "${cases[@]}"; do
    IFS='|' read -r plan runs reruns code output <<<"$row"
    rm -f "$work/count" "$work/reruns"
    DRUMO_WINE_RERUNS="$work/reruns" DRUMO_WINE_SILENCE=1 "$run" "$work/wine" "$plan" >"$work/out" 2>&1
    seen_code=$?
    seen_output=$(grep -v '^wine-run: ' "$work/out")
    seen_runs=$(cat "$work/count")
    seen_reruns=$(cat "$work/reruns" 2>/dev/null | wc -l)
    if [ "$seen_runs|$seen_reruns|$seen_code|$seen_output" = "$runs|$reruns|$code|$output" ]; then
        echo "ok: $plan"
    else
        echo "FAIL: $plan: runs $seen_runs, reruns $seen_reruns, exit code $seen_code, output '$seen_output';" \
            "expected $runs, $reruns, $code, '$output'"
        failures=$((failures + 1))
    fi
done
((failures == 0))
