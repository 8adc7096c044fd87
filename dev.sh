#!/usr/bin/env bash
# One entry point for a fresh Debian machine:
#   ./dev.sh run [prismo|vgaprism]   install what is missing, build, run one
#   ./dev.sh test                    install what is missing, build, run every test
#   ./dev.sh bench                   build, run the benchmarks
set -euo pipefail
cd "$(dirname "$0")"

build_packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libchafa-dev zlib1g-dev)
test_packages=(googletest libgtest-dev tmux xvfb xauth xdotool xterm imagemagick python3)
bench_packages=(valgrind procps)

install_missing() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build -j "$(nproc)"
}

case "${1:-run}" in
run)
    install_missing "${build_packages[@]}"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRISMO_TESTS=OFF >/dev/null
    cmake --build build -j "$(nproc)"
    program="${2:-prismo}"
    case "$program" in
    prismo) exec build/full/prismo ;;
    vgaprism) exec build/vga/vgaprism ;;
    *) echo "unknown program: $program" >&2; exit 2 ;;
    esac
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPRISMO_TESTS=ON >/dev/null
    cmake --build build -j "$(nproc)"
    ctest --test-dir build --output-on-failure -j "$(nproc)"
    ;;
bench)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}"
    build
    build/bench/figure_time
    build/bench/terminal_frames
    /usr/bin/python3 bench/cpu_use.py build/full/prismo
    /usr/bin/python3 bench/cpu_use.py build/vga/vgaprism
    /usr/bin/python3 bench/picture_rate.py build/full/prismo
    /usr/bin/python3 bench/picture_rate.py build/vga/vgaprism
    bench/allocations.sh build/full/prismo
    bench/allocations.sh build/vga/vgaprism
    ;;
*)
    echo "usage: $0 run [prismo|vgaprism] | test | bench" >&2
    exit 2
    ;;
esac
