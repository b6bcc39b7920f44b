# Shared by the scripts in this folder: installs the Debian packages that are missing, and nothing else.
# shellcheck shell=bash

calvenor_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# ensure_packages PKG...: installs with apt-get those of PKG that are not installed yet.
ensure_packages() {
    local missing=()
    local pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# What building the application needs.
build_packages=(cmake ninja-build g++ pkg-config qt6-base-dev libsqlite3-dev libplist-dev)
# What the tests need on top.
test_packages=(libgtest-dev libgmock-dev libical-dev libxml2-dev)
# What the benchmarks need on top.
bench_packages=(libbenchmark-dev sqlite3 coreutils)
