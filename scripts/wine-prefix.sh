#!/usr/bin/env bash
# The Wine prefixes of the tests and benchmarks: one made and served, or the
# Wine processes of some ended or listed.
#
#   WINEARCH=win64|win32 scripts/wine-prefix.sh WINE PREFIX
#   scripts/wine-prefix.sh --stop [FOLDER...]
#   scripts/wine-prefix.sh --list FOLDER...
#
# The first makes PREFIX (wineboot) and starts its one persistent
# wineserver, so that each test program or benchmark run in it afterwards
# starts in a fraction of a second.
#
# The processes of a prefix are the Wine processes (Wine's loaders and
# server, the Windows programs they run, and qemu-i386 running those of the
# 32-bit Wine) whose environment has WINEPREFIX set to it; a FOLDER stands
# for every prefix at or beneath it. Wine's services (services.exe,
# winedevice.exe, ...) outlive the programs that started them, some ignore
# SIGTERM, and under QEMU they outlive their server too:
# --stop ends them, first by `wineserver -k` in each of their prefixes, then
# with SIGKILL whatever is left; without FOLDER, those of the prefix named by
# WINEPREFIX, when it is set. --list prints each one left (its id, prefix
# and command line) and ends with status 1 when there is one.
set -euo pipefail
. "$(dirname "${BASH_SOURCE[0]}")/deps.sh"

# "PID PREFIX" for each Wine process of the prefixes at or beneath FOLDERs.
wine_processes() {  # wine_processes FOLDER...
    local folders=() folder exe pid variable prefix
    for folder in "$@"; do
        folder=${folder%/}
        [ -n "$folder" ] && folders+=("$folder")
    done
    ((${#folders[@]})) || return 0
    # Wine's programs by what the kernel runs: wine64, wine64-preloader,
    # wineserver64 or qemu-i386, whatever their folder.
    while read -r exe; do
        pid=${exe#/proc/}
        pid=${pid%/exe}
        local environment=()
        mapfile -d '' environment 2>/dev/null <"/proc/$pid/environ" || continue
        for variable in "${environment[@]}"; do
            [[ $variable == WINEPREFIX=* ]] || continue
            prefix=${variable#WINEPREFIX=}
            prefix=${prefix%/}
            for folder in "${folders[@]}"; do
                if [[ $prefix == "$folder" || $prefix == "$folder"/* ]]; then
                    echo "$pid $prefix"
                    break
                fi
            done
            break
        done
    done < <(find /proc/[0-9]*/exe -maxdepth 0 \( -lname '*/wine*' -o -lname '*/qemu-*' \) 2>/dev/null)
}

stop() {  # stop FOLDER...
    local pid prefix round
    local -A prefixes=()
    while read -r pid prefix; do prefixes[$prefix]=1; done < <(wine_processes "$@")
    if [ -x "$drumo_wineserver" ]; then
        for prefix in "${!prefixes[@]}"; do
            WINEPREFIX=$prefix timeout 30 "$drumo_wineserver" -k >/dev/null 2>&1 || true
        done
    fi
    for round in 1 2 3 4 5; do
        local pids=()
        while read -r pid prefix; do pids+=("$pid"); done < <(wine_processes "$@")
        ((${#pids[@]})) || return 0
        kill -KILL "${pids[@]}" 2>/dev/null || true
        sleep 0.2
    done
}

list() {  # list FOLDER...: status 1 when a process is left
    local pid prefix command left=0
    while read -r pid prefix; do
        command=$(tr '\0' ' ' <"/proc/$pid/cmdline" 2>/dev/null) || continue
        command=${command%"${command##*[! ]}"}
        echo "$pid $prefix: $command"
        left=1
    done < <(wine_processes "$@")
    return "$left"
}

case ${1:-} in
--stop)
    shift
    if (($#)); then stop "$@"; elif [ -n "${WINEPREFIX:-}" ]; then stop "$WINEPREFIX"; fi
    exit 0
    ;;
--list)
    shift
    list "$@"
    exit
    ;;
esac

if (($# != 2)); then
    echo "usage: WINEARCH=win64|win32 scripts/wine-prefix.sh WINE PREFIX" >&2
    echo "       scripts/wine-prefix.sh --stop [FOLDER...] | --list FOLDER..." >&2
    exit 2
fi
wine=$1
export WINEPREFIX=$2
mkdir -p "$WINEPREFIX"
# The persistent server first, so that wineboot's services are its own and
# end with it: under QEMU the 32-bit services of a server that ended stay.
"$drumo_wineserver" -k 2>/dev/null || true  # one left from an earlier run
"$drumo_wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1
# wine64's server may end while wineboot makes a new prefix; the next program
# would start one that ends with it. A persistent one again.
"$drumo_wineserver" -k 2>/dev/null || true
"$drumo_wineserver" -p
