# shellcheck shell=bash
# Sourced by the scripts that build a dependency for Windows once, into a
# cache outside the clone that later runs and CI reuse, and print where it is
# installed, and nothing else, on standard output. The caller defines fail().
#
# cached_build_begin NAME TITLE VERSION FILE... ends the script, printing the
# installed folder, when a finished build of the same key is there. Otherwise
# it takes NAME's lock, so that two runs at once build it once (the second
# waits, then finds it finished), and sets
#   prefix  the folder to install into, NAME-UPSTREAM-mingw-w64-KEY;
#   work    a scratch folder, removed when the script ends;
#   logs    the folder for the build's logs, kept beside the prefix.
# The key covers VERSION (the Debian source version built), the text of every
# FILE (the calling script with its options and steps, the helpers it sources,
# a toolchain file), this helper, and the MinGW-w64 compiler and runtime.
# cached_build_done marks the build finished and prints its folder; a build
# that ends before that leaves no prefix behind and is redone.
cached_build_cache=${XDG_CACHE_HOME:-$HOME/.cache}/quelmar

cached_build_begin() {
    local name=$1 title=$2 version=$3 key upstream
    shift 3
    key=$(
        {
            echo "$version" &&
                cat "$@" "${BASH_SOURCE[0]}" &&
                x86_64-w64-mingw32-gcc-posix --version | head -n 1 &&
                dpkg-query -W -f='${Package} ${Version}\n' gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
        } | sha256sum | cut -c1-12
    ) || fail "cannot make the key of the $title build (is the MinGW-w64 compiler installed?)"
    # The upstream version: no epoch, no Debian repack or revision.
    upstream=${version#*:}
    upstream=${upstream%%[+-]*}
    prefix=$cached_build_cache/$name-$upstream-mingw-w64-$key
    cached_build_reuse

    mkdir -p "$cached_build_cache"
    exec 9>"$cached_build_cache/$name.lock"
    flock 9
    cached_build_reuse

    echo "Building $title $upstream for Windows into $prefix (once; later runs reuse it)" >&2
    work=$cached_build_cache/work-$name-$key
    logs=$prefix-logs
    rm -rf "$prefix" "$work" "$logs"
    mkdir -p "$work" "$logs"
    trap 'rm -rf "$work"; [ -f "$prefix/.complete" ] || rm -rf "$prefix"' EXIT
}

# A finished build is printed, and the script ends there.
cached_build_reuse() {
    if [ -f "$prefix/.complete" ]; then
        echo "$prefix"
        exit 0
    fi
}

cached_build_done() {
    touch "$prefix/.complete"
    echo "$prefix"
}
