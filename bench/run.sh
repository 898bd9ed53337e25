#!/usr/bin/env bash
# bench/run.sh [--long] [--runs N] [--only WHAT] [--build DIR]
#
# Builds the benchmarks and the program (Release, in build-bench/ unless --build names another
# folder), runs every measurement several times and prints one table: for each figure the median
# and the worst run, the target, and whether the median meets it.
#
#   --long     also time a real 60-second period, three times (adds about four minutes)
#   --runs N   run every measurement N times (defaults: key latency 5, simulated period 3,
#              CPU 3, 60-second period 3, start-up 7)
#   --only W   run one group of measurements alone: keys, period, cpu or startup
#   --build D  the build folder to use (configured as Release when it is new)
#
# The machine is shared: other work on it shows up in the timings. Medians and ratios of runs
# taken side by side hold up best; run again when the machine is busy.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

long=0
runs=
only=
build=build-bench
inside_x11=0
while [ $# -gt 0 ]; do
    case $1 in
    --long) long=1 ;;
    --runs) runs=$2; shift ;;
    --only) only=$2; shift ;;
    --build) build=$2; shift ;;
    --inside-x11) inside_x11=1 ;;
    -h | --help) sed -n '2,15p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "bench/run.sh: unknown option $1 (see --help)" >&2; exit 2 ;;
    esac
    shift
done
keys_runs=${runs:-5}
period_runs=${runs:-3}
cpu_runs=${runs:-3}
startup_runs=${runs:-7}
sixty_runs=${runs:-3}
case $only in
'') ;;
keys) period_runs=0 cpu_runs=0 startup_runs=0 long=0 ;;
period) keys_runs=0 cpu_runs=0 startup_runs=0 long=0 ;;
cpu) keys_runs=0 period_runs=0 startup_runs=0 long=0 ;;
startup) keys_runs=0 period_runs=0 cpu_runs=0 long=0 ;;
*) echo "bench/run.sh: --only takes keys, period, cpu or startup, not '$only'" >&2; exit 2 ;;
esac

# The part that needs an X server: run by tests/with-xvfb.sh on a private Xvfb (real X11 platform,
# so that fonts are loaded as on a desktop). Writes "figure value" lines to $results.
if [ "$inside_x11" = 1 ]; then
    bin=$build/bench
    # Neither program may start a session bus of its own (Qt's accessibility bridge would ask
    # for one, and a bus started that way outlives the program): both run without one.
    export DBUS_SESSION_BUS_ADDRESS=disabled:
    for i in $(seq "$cpu_runs"); do
        echo "  CPU, idle window and running period, run $i of $cpu_runs" >&2
        "$bin/wq-bench" cpu-idle 10 >>"$results"
        "$bin/wq-bench" cpu-running 10 >>"$results"
    done
    # Start-up: a first pair to warm the caches, not counted; then pairs in alternating order.
    if [ "$startup_runs" -gt 0 ]; then
        "$bin/startup-probe" 500 "$build/wq-drill" >/dev/null
        "$bin/startup-probe" 500 "$bin/bare-window" >/dev/null
    fi
    for i in $(seq "$startup_runs"); do
        echo "  start-up, run $i of $startup_runs" >&2
        if [ $((i % 2)) = 1 ]; then order="drill bare"; else order="bare drill"; fi
        for which in $order; do
            if [ "$which" = drill ]; then program=$build/wq-drill; else program=$bin/bare-window; fi
            "$bin/startup-probe" 500 "$program" | sed -n "s/^\([a-z_]*\) \([0-9.-]*\)$/${which}_\1 \2/p" \
                >>"$results"
        done
    done
    exit 0
fi

source tools/setup.sh
install_packages "${RUNTIME_PACKAGES[@]}" "${TEST_PACKAGES[@]}"

if [ -f "$build/CMakeCache.txt" ]; then
    type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build/CMakeCache.txt")
    case $type in
    Release | RelWithDebInfo) ;;
    *) echo "bench/run.sh: $build is a '$type' build; reconfiguring it as Release" >&2
       cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null ;;
    esac
else
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWQ_BUILD_TESTS=OFF >/dev/null
fi
cmake --build "$build" --target wq-drill sample_deck wq-bench bare-window startup-probe
build=$(realpath "$build")

results=$(mktemp)
runtime=$(mktemp -d) # Qt wants a private runtime folder; nothing is kept there
trap 'rm -rf "$results" "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
export results

echo "Measuring (about $(( (keys_runs * 5 + period_runs * 70 + cpu_runs * 25 + startup_runs * 3 + long * sixty_runs * 62) / 60 + 1 )) minutes)..." >&2
for i in $(seq "$keys_runs"); do
    echo "  key to picture, run $i of $keys_runs" >&2
    QT_QPA_PLATFORM=offscreen "$build/bench/wq-bench" keys 2000 >>"$results"
done
for i in $(seq "$period_runs"); do
    echo "  simulated 30-minute period, run $i of $period_runs" >&2
    QT_QPA_PLATFORM=offscreen "$build/bench/wq-bench" period >>"$results" ||
        echo "period_exact 0" >>"$results"
done
if [ "$long" = 1 ]; then
    for i in $(seq "$sixty_runs"); do
        echo "  real 60-second period, run $i of $sixty_runs" >&2
        QT_QPA_PLATFORM=offscreen "$build/bench/wq-bench" sixty >>"$results"
    done
fi
tests/with-xvfb.sh "$0" --inside-x11 --build "$build" ${runs:+--runs "$runs"} ${only:+--only "$only"}

# The table. Every figure is lower-is-better except where said; "worst" is the worst run.
# Each row: figure key, label, unit, target text, rule (le N: median at most N; zero; exact;
# none: no target), decimals.
awk -v long="$long" '
function median(key,   n, i, j, t, v) {
    n = count[key]
    for (i = 1; i <= n; i++) v[i] = value[key, i]
    for (i = 2; i <= n; i++) { t = v[i]; for (j = i - 1; j >= 1 && v[j] > t; j--) v[j + 1] = v[j]; v[j + 1] = t }
    if (n == 0) return ""
    return n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
}
function worst(key, lowest,   i, w) {
    w = value[key, 1]
    for (i = 2; i <= count[key]; i++)
        if (lowest ? value[key, i] < w : value[key, i] > w) w = value[key, i]
    return w
}
function row(label, med, wst, runs, unit, target, verdict, decimals,   m, w) {
    m = med == "" ? "-" : sprintf("%." decimals "f %s", med, unit)
    w = wst == "" ? "-" : sprintf("%." decimals "f %s", wst, unit)
    printf "%-58s %14s %14s %5s  %-14s %s\n", label, m, w, runs, target, verdict
}
function judged(key, label, unit, target, limit, decimals,   m) {
    if (!count[key]) { row(label, "", "", 0, unit, target, "not run", decimals); return }
    m = median(key)
    row(label, m, worst(key, 0), count[key], unit, target, (limit == "" ? "" : (m + 0 <= limit + 0 ? "met" : "NOT MET")), decimals)
}
function ratio(top, bottom, key,   i) {
    for (i = 1; i <= count[top] && i <= count[bottom]; i++) {
        count[key]++
        value[key, count[key]] = value[top, i] / value[bottom, i]
    }
}
{ count[$1]++; value[$1, count[$1]] = $2 }
END {
    ratio("drill_startup_ms", "bare_startup_ms", "startup_ratio")
    ratio("drill_cpu_ms", "bare_cpu_ms", "startup_cpu_ratio")
    ratio("drill_rss_kb", "bare_rss_kb", "rss_ratio")
    ratio("drill_rss_anon_kb", "bare_rss_anon_kb", "anon_ratio")
    for (i = 1; i <= count["drill_rss_kb"]; i++) value["drill_rss_mb", i] = value["drill_rss_kb", i] / 1024
    count["drill_rss_mb"] = count["drill_rss_kb"]
    for (i = 1; i <= count["bare_rss_kb"]; i++) value["bare_rss_mb", i] = value["bare_rss_kb", i] / 1024
    count["bare_rss_mb"] = count["bare_rss_kb"]
    for (i = 1; i <= count["drill_font_file_kb"]; i++) value["drill_font_mb", i] = value["drill_font_file_kb", i] / 1024
    count["drill_font_mb"] = count["drill_font_file_kb"]

    printf "%-58s %14s %14s %5s  %-14s %s\n", "Figure", "median", "worst run", "runs", "target", "verdict"
    printf "%s\n", "------------------------------------------------------------------------------------------------------------------------"
    judged("keys_p50_ms", "Key to repainted picture in Image3, p50 (2,000 keys/run)", "ms", "-", "", 2)
    judged("keys_p99_ms", "Key to repainted picture in Image3, p99", "ms", "<= 8 ms", 8, 2)
    judged("keys_wrong_pictures", "  keys after which Image3 did not show the drawn letter", "", "0", 0, 0)
    judged("period_seconds", "Simulated 30-min period (18,000 ticks, 100,000 keys): time", "s", "-", "", 1)
    if (!count["period_exact"]) row("  counts against an independent tally", "", "", 0, "", "exact", "not run", 0)
    else row("  counts against an independent tally", "", "", count["period_exact"], "", "exact",
             worst("period_exact", 1) == 1 ? "met (OK in every run)" : "NOT MET (MISMATCH)", 0)
    judged("period_rss_growth_kb", "  resident memory growth (VmRSS after - before)", "KB", "<= 1024 KB", 1024, 0)
    judged("period_live_growth_kb", "  same, free heap returned first (malloc_trim)", "KB", "<= 1024 KB", 1024, 0)
    judged("cpu_running_percent", "CPU of a running period, real timers, 10 s (X11)", "%", "<= 1.5 %", 1.5, 2)
    judged("cpu_idle_percent", "CPU of the idle window, 10 s (X11)", "%", "0.0 %", 0.049, 2)
    if (long) judged("sixty_error_ms", "Real 60-s period: |wall length - 60 s|", "ms", "<= 12 ms", 12, 1)
    else row("Real 60-s period: |wall length - 60 s|", "", "", 0, "ms", "<= 12 ms", "not run (needs --long)", 1)
    judged("drill_startup_ms", "Start-up to first paint (X11): wq-drill", "ms", "-", "", 1)
    judged("bare_startup_ms", "Start-up to first paint (X11): bare window", "ms", "-", "", 1)
    judged("startup_ratio", "  ratio wq-drill / bare window (paired runs)", "x", "<= 1.2 x", 1.2, 2)
    judged("startup_cpu_ratio", "  CPU time to first paint, ratio", "x", "-", "", 2)
    judged("drill_rss_mb", "Resident memory once shown (VmRSS): wq-drill", "MB", "-", "", 1)
    judged("bare_rss_mb", "Resident memory once shown (VmRSS): bare window", "MB", "-", "", 1)
    judged("rss_ratio", "  ratio wq-drill / bare window", "x", "<= 1.15 x", 1.15, 2)
    judged("drill_font_mb", "  of which font files mapped (wq-drill)", "MB", "-", "", 1)
    judged("anon_ratio", "  own memory only (RssAnon), ratio", "x", "-", "", 2)
    printf "%s\n", "------------------------------------------------------------------------------------------------------------------------"
    print "Verdicts judge the median. Key latency and the simulated period: offscreen platform; CPU and"
    print "start-up: private Xvfb with the real X11 platform. Start-up is measured from outside (X Damage)."
}' "$results"
