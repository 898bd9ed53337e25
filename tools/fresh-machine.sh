#!/usr/bin/env bash
# fresh-machine.sh: tries the README's two commands the way a new user meets them, on brand-new
# minimal Debian systems (debootstrap --variant=minbase) that hold nothing but a clone of the
# committed main branch, of this machine's release or of the one WQ_FRESH_RELEASE names
# (bookworm for Debian 12, trixie for Debian 13); WQ_FRESH_PARTS (./test.sh's WQ_TEST_PARTS)
# runs only some of ./test.sh's parts, and WQ_FRESH_GENERATOR the CMake generator they build with
# (CMake's default, Unix Makefiles, where CI names it; Ninja otherwise):
#   1. as root, with no standard input and a clean environment: ./test.sh passes, nothing it
#      started is still running afterwards, and ./run.sh without a display prints its one line
#      and exits non-zero; then, in a fresh system of its own, the Debian package that build
#      makes, installed by apt with --no-install-recommends: every library is found and the
#      installed drill opens its window on Xvfb;
#   2. in a second fresh system, as an ordinary user without sudo: ./run.sh prints the exact
#      apt-get line and stops; that line, run as root, installs what ./run.sh needs, after which
#      ./run.sh builds the drill and stops at the missing display.
# Both halves run at once, the second once the first has installed its packages.
# `fresh-machine.sh root` or `fresh-machine.sh user` runs only that half.
# Needs root (it builds chroots in a private mount and process namespace). The minimal system is
# bootstrapped once and kept pristine in $WQ_FRESH_CACHE (default /var/cache/wq-drill-fresh);
# every check works on a copy. Both systems take their packages from the host's apt archive cache,
# so packages are downloaded once. If the package archive cannot be reached at all, says so and
# skips (exit 0).
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
self="$repo/tools/fresh-machine.sh"
host_suite=$(. /etc/os-release && printf '%s' "${VERSION_CODENAME:-bookworm}")
suite=${WQ_FRESH_RELEASE:-$host_suite}
test_parts=${WQ_FRESH_PARTS:-}
# The generator the root half's ./test.sh builds with (CMAKE_GENERATOR), Ninja where empty.
generator=${WQ_FRESH_GENERATOR:-}
user=learner
# The clone sits in a folder more than 150 characters deep (for root: /root/<this>/wq-drill), as a
# learner's clone may: a library leak once appeared only under long paths.
deep=projects/practice-tools-for-the-shape-based-chinese-input-method/downloaded-from-the-project-page-in-december/a-clone-in-a-rather-deep-folder
clean_path=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
windows_qt_cache=/var/cache/wq-drill/windows-qt # tools/windows/qt.sh's default

say() { printf 'fresh-machine: %s\n' "$*"; }
die() { say "FAIL: $*"; exit 1; }

# ---- Inside the private namespaces (the script runs itself with --inside ROOT STEP ARCHIVES) ---
# ARCHIVES: the folder apt downloads into there.

mount_system() {
    local root=$1 archives=$2
    mount -t proc proc "$root/proc"
    mount --rbind /dev "$root/dev"
    mount -o bind,ro /sys "$root/sys"
    mount --bind "$archives" "$root/var/cache/apt/archives"
    # Qt for Windows, which tools/windows/build.sh builds once (most of an hour) and keeps: the
    # host's cache, at the same path, so that a machine that has built it once reuses it.
    mkdir -p "$root$windows_qt_cache"
    mount --bind "$windows_qt_cache" "$root$windows_qt_cache"
}

# Processes in this namespace other than this script (process 1) and its own subshells.
leftovers() {
    local root=$1 me pid cmd
    me=$(tr '\0' ' ' <"$root/proc/1/cmdline")
    for pid in "$root"/proc/[0-9]*; do
        cmd=$(tr '\0' ' ' <"$pid/cmdline" 2>/dev/null) || continue
        [ -z "$cmd" ] || [ "$cmd" = "$me" ] || printf '%s %s\n' "${pid##*/}" "$cmd"
    done
}

# in_root ROOT USER COMMAND: runs COMMAND with bash in ROOT as USER, in a clean environment and
# with no standard input.
in_root() {
    local root=$1 as=$2 command=$3 home=/root
    [ "$as" = root ] || home=/home/$as
    chroot --userspec="$as:$as" "$root" /usr/bin/env -i PATH="$clean_path" HOME="$home" \
        USER="$as" LOGNAME="$as" /bin/bash -c "$command" </dev/null
}

inside_as_root() {
    local root=$1 status output
    local run=./test.sh
    [ -z "$test_parts" ] || run="WQ_TEST_PARTS='$test_parts' $run"
    [ -z "$generator" ] || run="CMAKE_GENERATOR='$generator' $run"
    say "root: $run"
    if ! in_root "$root" root "cd ~/$deep/wq-drill && $run"; then
        die "./test.sh failed on a fresh $suite system"
    fi
    say "root: ./test.sh passed"
    output=$(leftovers "$root")
    [ -z "$output" ] || die "still running after ./test.sh:"$'\n'"$output"
    say "root: nothing that ./test.sh started is still running"

    # The build has nothing left to do and may say so on standard output; the program's own words
    # are one line on standard error.
    status=0
    output=$(in_root "$root" root "cd ~/$deep/wq-drill && ./run.sh" 2>&1 >/dev/null) || status=$?
    [ "$status" -ne 0 ] || die "./run.sh without a display exited 0; it said: $output"
    [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] && [[ $output == *"no display"* ]] ||
        die "./run.sh without a display said, with exit status $status:"$'\n'"$output"
    say "root: ./run.sh without a display says: $output (exit status $status)"
}

inside_as_user() {
    local root=$1 status output expected
    # The packages ./run.sh needs, none of which a minimal system has.
    expected=$(source "$repo/tools/setup.sh" && printf '%s' "${RUNTIME_PACKAGES[*]}")
    expected="These packages are missing and there is no sudo here. As root, run:
  apt-get update && apt-get install -y --no-install-recommends $expected"

    status=0
    output=$(in_root "$root" "$user" "cd ~/$deep/wq-drill && ./run.sh" 2>&1) || status=$?
    [ "$status" -ne 0 ] || die "./run.sh as a user without sudo exited 0; it printed: $output"
    [ "$output" = "$expected" ] ||
        die "./run.sh as a user without sudo printed:"$'\n'"$output"$'\n'"expected:"$'\n'"$expected"
    say "user: ./run.sh without sudo prints the apt-get line and stops (exit status $status)"

    # The printed line is the one to follow: as root it installs everything ./run.sh needs.
    in_root "$root" root "export DEBIAN_FRONTEND=noninteractive; $(printf '%s\n' "$output" | tail -n1)" >/dev/null ||
        die "the printed apt-get line failed as root"
    # Then ./run.sh again, as the learner runs it: it installs nothing, builds the drill and stops
    # at the missing display, its own words one line on standard error.
    status=0
    output=$(in_root "$root" "$user" "cd ~/$deep/wq-drill && ./run.sh" 2>&1 >/dev/null) || status=$?
    [ "$status" -ne 0 ] && [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] && [[ $output == *"no display"* ]] ||
        die "after the apt-get line, the user's ./run.sh said (exit status $status):"$'\n'"$output"
    [ -x "$root/home/$user/$deep/wq-drill/build/wq-drill" ] || die "the user's ./run.sh built no build/wq-drill"
    say "user: ./run.sh then builds the drill and stops at the missing display: $output"
}

# As a learner installs the package: the .deb that the root half's build makes, installed by apt
# with --no-install-recommends into a fresh system that has nothing else but an X server. Every
# library of the programs and of Qt's X11 platform plugin is found, and the window opens.
inside_installed() {
    local root=$1 deb output
    deb=$(cd "$root/tmp" && echo wq-drill_*.deb)
    in_root "$root" root "export DEBIAN_FRONTEND=noninteractive; apt-get -qq update &&
        apt-get install -y -qq --no-install-recommends /tmp/$deb xvfb x11-utils" >/dev/null 2>&1 ||
        die "apt-get install --no-install-recommends /tmp/$deb xvfb x11-utils failed"
    say "installed: $deb by apt with --no-install-recommends"
    output=$(in_root "$root" root 'find /usr/lib -path "*/qt6/plugins/platforms/libqxcb.so"')
    [ -n "$output" ] || die "the installed system has no Qt X11 platform plugin (libqxcb.so)"
    output=$(in_root "$root" root "ldd /usr/lib/wq-drill/wq-drill /usr/lib/wq-drill/wq-drill-deck $output 2>&1 |
        grep -e 'not found' -e '^ldd:'") && die "libraries not found:"$'\n'"$output"
    say "installed: every library of the programs and of Qt's X11 platform plugin is found"
    # The window, on a private X server: mapped and viewable, its class the program's.
    output=$(in_root "$root" root '
        exec 3< <(exec Xvfb -displayfd 1 -screen 0 1366x768x24 -nolisten tcp 2>/tmp/xvfb.log)
        read -r -t 60 display <&3 || { echo "Xvfb did not start"; cat /tmp/xvfb.log; exit 1; }
        export DISPLAY=:$display
        wq-drill >/tmp/drill.log 2>&1 &
        drill=$!
        deadline=$((SECONDS + 60))
        while [ $SECONDS -lt $deadline ] && kill -0 $drill 2>/dev/null; do
            id=$(xwininfo -root -tree | awk "/\\(\"wq-drill\" /{print \$1; exit}")
            if [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable; then
                echo "window $id: $(xwininfo -id "$id" | grep -E "Width|Height" | tr -s " " | tr "\n" " ")"
                kill $drill; wait $drill; exit 0
            fi
            sleep 0.2
        done
        echo "no window of wq-drill was mapped; it said:"; cat /tmp/drill.log; exit 1' 2>&1) ||
        die "the installed drill opened no window:"$'\n'"$output"
    say "installed: wq-drill opens its window ($output)"
}

if [ "${1:-}" = --inside ]; then
    root=$2
    mount_system "$root" "$4"
    case $3 in
    root) inside_as_root "$root" ;;
    user) inside_as_user "$root" ;;
    installed) inside_installed "$root" ;;
    esac
    exit 0
fi

# ---- On the host -------------------------------------------------------------------------------

steps=${1:-root user}
[[ $steps =~ ^(root|user|root\ user)$ ]] || { echo "usage: fresh-machine.sh [root|user]" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || die "must run as root: it builds minimal Debian systems with debootstrap and chroot"
git -C "$repo" rev-parse --verify -q HEAD >/dev/null || die "$repo is not a git clone"

# The archive that the host's apt uses for its own release.
mirror=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 2>/dev/null |
    awk -v s="$host_suite" '$2 == s { print $1; exit }')
mirror=${mirror:-http://deb.debian.org/debian/}
host=${mirror#*://}
host=${host%%/*}
port=80
[[ $mirror == https://* ]] && port=443
[[ $host == *:* ]] && port=${host##*:} host=${host%:*}
if ! timeout 20 bash -c 'exec 3<>"/dev/tcp/$0/$1"' "$host" "$port" 2>/dev/null; then
    say "skipped: the package archive $mirror cannot be reached"
    exit 0
fi

source "$repo/tools/setup.sh"
install_packages debootstrap git >/dev/null
mkdir -p "$windows_qt_cache"

cache=${WQ_FRESH_CACHE:-/var/cache/wq-drill-fresh}
# Where the checked release's packages are downloaded once: the host's own apt cache for the
# host's release; a folder of its own for another, whose apt may run beside the host's.
archives=/var/cache/apt/archives
[ "$suite" = "$host_suite" ] || archives=$cache/$suite-archives
mkdir -p "$cache" "$archives/partial"
pristine=$cache/$suite-minbase
if [ ! -f "$pristine/.complete" ]; then
    say "bootstrapping a minimal $suite from $mirror into $pristine (once)"
    rm -rf "$pristine.partial"
    debootstrap --variant=minbase --cache-dir="$archives" "$suite" "$pristine.partial" \
        "$mirror" >"$cache/debootstrap-$suite.log" 2>&1 ||
        { tail -n 30 "$cache/debootstrap-$suite.log"; die "debootstrap failed (log: $cache/debootstrap-$suite.log)"; }
    touch "$pristine.partial/.complete"
    rm -rf "$pristine"
    mv "$pristine.partial" "$pristine"
fi

work=$(mktemp -d /var/tmp/wq-drill-fresh.XXXXXX)
trap 'rm -rf --one-file-system "$work"' EXIT
branch=main
git -C "$repo" rev-parse --verify -q refs/heads/main >/dev/null || branch=HEAD
say "checking $(git -C "$repo" rev-parse --short "$branch") ($branch of $repo) on $suite"

# new_root NAME: a fresh copy of the pristine system that fetches packages the way the host does,
# with the host's release's name (and its -updates and -security) turned into the one checked.
new_root() {
    local root=$work/$1 conf
    local release="s/\b$host_suite\(-updates\|-security\)\?\b/$suite\1/g"
    cp -a "$pristine" "$root"
    rm -f "$root/.complete"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
        sed "$release" /etc/apt/sources.list.d/debian.sources >"$root/etc/apt/sources.list.d/debian.sources"
        : >"$root/etc/apt/sources.list"
    elif [ -f /etc/apt/sources.list ]; then
        sed "$release" /etc/apt/sources.list >"$root/etc/apt/sources.list"
    fi
    # How the host's apt reaches the archive (a proxy, a snapshot's dates); not its cache settings.
    for conf in /etc/apt/apt.conf.d/*; do
        if grep -q 'Acquire::' "$conf" && ! grep -qE 'Invoke|Dir::Cache' "$conf"; then
            cp "$conf" "$root/etc/apt/apt.conf.d/"
        fi
    done
    printf '%s\n' "$root"
}

clone_into() {
    local root=$1 home=$2 checkout
    checkout=$root$home/$deep/wq-drill
    [ "${#checkout}" -gt $((${#root} + 150)) ] || die "the clone's folder is not deep enough: $checkout"
    mkdir -p "${checkout%/*}"
    git clone -q --no-hardlinks --branch "$branch" "file://$repo" "$checkout" 2>/dev/null ||
        git clone -q --no-hardlinks "file://$repo" "$checkout"
    [ "$branch" = HEAD ] || git -C "$checkout" checkout -q "$branch"
}

root_half() {
    local start=$SECONDS early
    local inside=(unshare --mount --pid --fork --propagation private "$self" --inside "$root_a" root "$archives")
    early=$(printf '%s\n' $test_parts | grep -vx windows | paste -sd ' ' || true)
    if [[ " $test_parts " == *" windows "* && -n $early ]]; then
        # The Windows part waits for Qt for Windows, which CI builds beside at the lowest priority:
        # the installed package is checked before that part, in that wait, rather than after it.
        # A failed part stops nothing after it, as in ./test.sh: every check says its verdict.
        local status=0
        WQ_FRESH_PARTS=$early "${inside[@]}" || status=1
        (installed_check) || status=1
        WQ_FRESH_PARTS=windows "${inside[@]}" || status=1
        say "the root checks took $((SECONDS - start)) s"
        [ "$status" -eq 0 ] || die "the root half failed (the lines above say where)"
    else
        "${inside[@]}"
        say "the root checks took $((SECONDS - start)) s"
        installed_check
    fi
}

# The package the root half's build makes, installed in a system of its own.
installed_check() {
    local start=$SECONDS root checkout=/root/$deep/wq-drill
    root=$(new_root as-installed)
    chroot "$root_a" /bin/bash -c "cd $checkout && cpack -G DEB --config build/CPackConfig.cmake -B /tmp/deb" \
        >"$work/cpack.log" 2>&1 </dev/null || { cat "$work/cpack.log"; die "cpack -G DEB failed"; }
    cp "$root_a"/tmp/deb/wq-drill_*.deb "$root/tmp/"
    unshare --mount --pid --fork --propagation private "$self" --inside "$root" installed "$archives"
    say "the installed package's checks took $((SECONDS - start)) s"
}

user_half() {
    local start=$SECONDS root
    root=$(new_root as-user)
    chroot "$root" useradd --create-home --shell /bin/bash "$user"
    clone_into "$root" "/home/$user"
    chroot "$root" chown -R "$user:$user" "/home/$user/projects"
    unshare --mount --pid --fork --propagation private "$self" --inside "$root" user "$@"
    say "the user checks took $((SECONDS - start)) s"
}

if [[ $steps == *root* ]]; then
    root_a=$(new_root as-root)
    clone_into "$root_a" /root
fi
case $steps in
root) root_half ;;
user) user_half "$archives" ;;
*)
    # Both: the user half runs beside the root half's long end-to-end tests, which leave the
    # processors idle much of the time, instead of after them. It starts once ./test.sh has
    # installed its packages, which the user half then finds downloaded: ./test.sh installs them
    # at its start and then announces its first part ("==== ..."). The root half's output passes
    # through a relay that, at that line (or at the end, should the root half stop before it),
    # opens a named pipe the user half's start waits on. apt locks the folder it downloads into
    # and fails at once if another apt holds it, so the user half's apt gets a folder of its own,
    # filled with links to what is already downloaded. Lowest priority, as the root half's work
    # comes first.
    installed=$work/packages-installed
    mkfifo "$installed"
    relay() {
        local line announced=no
        while IFS= read -r line; do
            printf '%s\n' "$line"
            if [ "$announced" = no ] && [[ $line == '==== '* ]]; then
                announced=yes
                : >"$installed"
            fi
        done
        [ "$announced" = yes ] || : >"$installed"
    }
    (
        set -o pipefail
        root_half 2>&1 | relay
    ) &
    root_pid=$!
    cat "$installed" >/dev/null
    user_archives=$work/user-archives
    mkdir -p "$user_archives/partial"
    find "$archives" -maxdepth 1 -name '*.deb' -exec cp -l -t "$user_archives" {} + 2>/dev/null ||
        find "$archives" -maxdepth 1 -name '*.deb' -exec cp -t "$user_archives" {} +
    user_log=$work/user.log
    (renice -n 19 -p "$BASHPID" >/dev/null && user_half "$user_archives") >"$user_log" 2>&1 &
    user_pid=$!
    status=0
    wait "$root_pid" || status=$?
    user_status=0
    wait "$user_pid" || user_status=$?
    cat "$user_log"
    [ "$status" -eq 0 ] || die "the root half failed"
    [ "$user_status" -eq 0 ] || die "the user half failed"
    ;;
esac
say PASS
