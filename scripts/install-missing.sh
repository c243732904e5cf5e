# shellcheck shell=bash
# Sourced by the scripts that install what they need: install_missing
# PACKAGE... installs with apt-get those of the Debian packages that are not
# installed yet, and changes nothing else; update_package_lists updates apt's
# lists, once a run, for a look-up before an install. Both write to standard
# error (some callers print their result on standard output) and return
# non-zero when apt-get fails.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
    as_root=(sudo)
fi
package_lists_updated=

package_installed() {
    dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

update_package_lists() {
    [ -z "$package_lists_updated" ] || return 0
    "${as_root[@]}" apt-get update -q >&2 || return 1
    package_lists_updated=yes
}

install_missing() {
    local missing=() package
    for package in "$@"; do
        package_installed "$package" || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing: ${missing[*]}" >&2
    update_package_lists || return 1
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
        "${missing[@]}" >&2
}
