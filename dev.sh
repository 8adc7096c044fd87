#!/usr/bin/env bash
# One entry point for a fresh Debian machine:
#   ./dev.sh run [prismo|vgaprism]   install what is missing, build, run one
#   ./dev.sh test                    install what is missing, then every gate:
#                                    the house style (clang-format),
#                                    GCC build and tests, the install under a
#                                    prefix and the Debian package (lintian, its
#                                    programs run unpacked), the browser edition
#                                    in a headless Chromium, clang build with
#                                    AddressSanitizer + UndefinedBehaviorSanitizer
#                                    and every test again, the fuzzers briefly,
#                                    a short soak
#   ./dev.sh package                 install what is missing, build, make the
#                                    Debian package build/prismo_<version>_<arch>.deb
#   ./dev.sh web                     install what is missing, build the browser
#                                    edition into build-web/, serve its page on
#                                    http://127.0.0.1:8000/
#   ./dev.sh fuzz [seconds]          every fuzzer for that long (default 600)
#   ./dev.sh soak [long]             the soak; long: about 10 million segments
#                                    headless and 10 minutes in a window
#   ./dev.sh bench                   build, run the benchmarks (the page's too)
set -euo pipefail
cd "$(dirname "$0")"

# console-setup-linux: the VGA's character shapes for the text screen in a window.
# libwayland-dev: the look at a Wayland compositor before SDL's driver is let at it.
build_packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev zlib1g-dev libdeflate-dev libx11-dev
                libchafa-dev console-setup-linux libwayland-dev)
# openbox: a window manager, for the window's full screen under Xvfb;
# xscreensaver and python3-xlib: the programs as a screensaver's hacks, in a
# window another program made.
# clang-format-14: the house style (.clang-format), checked first.
# weston: a Wayland compositor, nested in Xvfb and headless.
test_packages=(googletest libgtest-dev tmux xvfb xauth xdotool xterm imagemagick python3
               openbox clang-14 libclang-rt-14-dev llvm-14 xscreensaver python3-xlib
               clang-format-14 lintian desktop-file-utils weston)
# dpkg-dev: dpkg-shlibdeps, the package's dependencies read from the programs;
# file: how cpack finds the programs among the files. cpack writes the
# files' owners as root itself, so no fakeroot.
package_packages=(dpkg-dev file)
bench_packages=(valgrind procps)
# The browser edition: Debian's emscripten (which works offline from its
# own cache), and Chromium for its tests and benchmark.
web_packages=(emscripten chromium)

jobs=$(nproc)
fuzz_seconds_in_test=30
soak_seconds_in_test=10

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

# configure DIR COMPILER [cmake options...]: a RelWithDebInfo build in DIR.
# A build folder made with another compiler starts afresh, since CMake
# would otherwise drop the options given with the change.
configure() {
    local dir="$1" compiler
    compiler=$(command -v "$2")
    shift 2
    if [ -f "$dir/CMakeCache.txt" ] &&
        ! grep -q "^CMAKE_CXX_COMPILER:[A-Z]*=$compiler\$" "$dir/CMakeCache.txt"; then
        rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
    fi
    cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$compiler" \
        "$@" >/dev/null
}

build() {
    configure build g++
    cmake --build build -j "$jobs"
}

step() {
    echo
    echo "== $*"
}

# keep NAME COMMAND...: a benchmark, its output shown and kept as NAME. A
# benchmark with a summary ends with it, and the bench ends with those
# summaries together.
bench_results=build/bench-results
keep() {
    local name="$1"
    shift
    "$@" | tee "$bench_results/$name.txt"
}

# prismo's numbers together: the last lines of the benchmarks that have
# them. One that no longer ends with its summary fails the bench here
# rather than mislead a comparison.
bench_summary() {
    local starts=("draw: " "draw vs tight loop: " "draw vs write limit: "
                  "draw vs SDL software renderer: " "window CPU while drawing: "
                  "window CPU at the title and paused: " "terminal CPU while drawing: "
                  "gallery: "
                  "web CPU while drawing: " "web CPU at the title and paused: " "web size: "
                  "web speed vs native: ")
    local lines=() i
    mapfile -t lines < <(tail -n 4 "$bench_results/draw_speed.txt"
                         tail -n 2 "$bench_results/cpu_use.txt"
                         tail -n 1 "$bench_results/terminal_cpu.txt"
                         tail -n 1 "$bench_results/gallery_rate.txt"
                         tail -n 4 "$bench_results/web_cost.txt")
    for i in "${!starts[@]}"; do
        if [[ "${lines[$i]:-}" != "${starts[$i]}"* ]]; then
            echo "FAILED: summary line $((i + 1)) should start \"${starts[$i]}\": ${lines[$i]:-}" >&2
            return 1
        fi
    done
    printf '%s\n' "${lines[@]}"
}

# Every ctest test of the sanitizer build. A report from any process, the
# programs run by the end-to-end tests included (whose own status a test may
# expect to be 1 or 2), goes to a file of its own and fails the gate; the
# status 86 is one no program gives.
sanitizer_tests() {
    local reports="$PWD/build-asan/sanitizer-reports"
    grep -q __asan_init < <(nm build-asan/full/prismo) ||
        { echo "build-asan is not built with the sanitizers" >&2; return 1; }
    rm -rf "$reports"
    mkdir -p "$reports"
    local common="log_path=$reports/report:exitcode=86"
    local status=0
    ASAN_OPTIONS="$common:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_string_checks=1" \
    UBSAN_OPTIONS="$common:halt_on_error=1:print_stacktrace=1" \
    LSAN_OPTIONS="$common:suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0" \
    ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer \
        ctest --test-dir build-asan --output-on-failure -j "$jobs" || status=$?
    local found=("$reports"/*)
    if [ -e "${found[0]}" ]; then
        for report in "${found[@]}"; do
            echo "---- sanitizer report $report"
            cat "$report"
        done
        echo "FAILED: ${#found[@]} sanitizer report(s) in $reports" >&2
        return 1
    fi
    return "$status"
}

# Every C++ file as .clang-format lays it out; the files that differ are
# named, with what would change.
style_check() {
    local files=()
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
    clang-format-14 --dry-run --Werror "${files[@]}" ||
        { echo "FAILED: house style; clang-format-14 -i FILE lays a file out" >&2; return 1; }
}

# run_fuzzers SECONDS: every target with a starting corpus in fuzz/corpus/,
# side by side. New inputs go to build-fuzz/corpus/<target>, findings to
# build-fuzz/findings/.
run_fuzzers() {
    local seconds="$1"
    configure build-fuzz clang++-14 -DPRISMO_FUZZ=ON -DPRISMO_SANITIZE=address,undefined \
        -DPRISMO_WERROR=ON -DPRISMO_TESTS=OFF -DPRISMO_BENCHMARKS=OFF
    cmake --build build-fuzz --target fuzzers -j "$jobs"
    mkdir -p build-fuzz/findings build-fuzz/logs
    local names=() pids=()
    for start in fuzz/corpus/*/; do
        local name
        name=$(basename "$start")
        local binary="build-fuzz/fuzz/fuzz_$name"
        [ -x "$binary" ] || { echo "no fuzzer $binary for $start" >&2; return 1; }
        local options=(-max_total_time="$seconds" -timeout=10 -print_final_stats=1
                       -artifact_prefix="build-fuzz/findings/$name-")
        [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
        mkdir -p "build-fuzz/corpus/$name"
        "$binary" "${options[@]}" "build-fuzz/corpus/$name" "$start" >"build-fuzz/logs/$name.log" 2>&1 &
        names+=("$name")
        pids+=($!)
    done
    local failed=0
    for i in "${!names[@]}"; do
        local name="${names[$i]}" log="build-fuzz/logs/${names[$i]}.log"
        if wait "${pids[$i]}"; then
            echo "$name: $(grep -m1 '^Done' "$log"), $(grep -o 'cov: [0-9]*' "$log" | tail -1)"
        else
            failed=1
            echo "---- fuzzer $name found a fault ($log):"
            tail -n 60 "$log"
        fi
    done
    [ "$failed" -eq 0 ] || { echo "FAILED: fuzzing; inputs in build-fuzz/findings/" >&2; return 1; }
}

# build_web: the browser edition in build-web/, its font made by the
# native build's tool. This machine's node may not be Debian's, whose
# modules emscripten needs.
build_web() {
    configure build g++
    cmake --build build --target vga_font_source -j "$jobs"
    NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release \
        -DPRISMO_FONT_TOOL="$PWD/build/platform/text/vga_font_source" >/dev/null
    NODE_PATH=/usr/share/nodejs cmake --build build-web -j "$jobs"
}

# run_soaks OPTIONS...: both programs side by side, each with OPTIONS.
run_soaks() {
    local status=0 pids=()
    /usr/bin/python3 tests/soak/soak.py build/full/prismo "$@" & pids+=($!)
    /usr/bin/python3 tests/soak/soak.py build/vga/vgaprism "$@" & pids+=($!)
    for pid in "${pids[@]}"; do
        wait "$pid" || status=1
    done
    [ "$status" -eq 0 ] || echo "FAILED: soak" >&2
    return "$status"
}

case "${1:-run}" in
run)
    install_missing "${build_packages[@]}"
    configure build g++ -DPRISMO_TESTS=OFF
    cmake --build build -j "$jobs"
    program="${2:-prismo}"
    case "$program" in
    prismo) exec build/full/prismo ;;
    vgaprism) exec build/vga/vgaprism ;;
    *) echo "unknown program: $program" >&2; exit 2 ;;
    esac
    ;;
test)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" \
        "${web_packages[@]}"
    step "house style"
    style_check
    step "GCC build, warnings as errors, every test"
    configure build g++ -DPRISMO_TESTS=ON -DPRISMO_WERROR=ON
    cmake --build build -j "$jobs"
    ctest --test-dir build --output-on-failure -j "$jobs"
    step "Debian package"
    /usr/bin/python3 tests/package/test_install.py build
    /usr/bin/python3 tests/package/test_package.py build
    step "browser edition: built, then in a headless Chromium against the native programs"
    build_web
    /usr/bin/python3 tests/web/test_page.py build build-web
    step "clang build with AddressSanitizer + UndefinedBehaviorSanitizer, every test"
    configure build-asan clang++-14 -DPRISMO_TESTS=ON -DPRISMO_WERROR=ON \
        -DPRISMO_SANITIZE=address,undefined
    cmake --build build-asan -j "$jobs"
    sanitizer_tests
    step "fuzzers, ${fuzz_seconds_in_test} s each"
    run_fuzzers "$fuzz_seconds_in_test"
    step "soak, ${soak_seconds_in_test} s each"
    run_soaks --seconds "$soak_seconds_in_test"
    ;;
web)
    install_missing "${build_packages[@]}" "${web_packages[@]}"
    build_web
    echo "The page: http://127.0.0.1:8000/ (the prismo edition; ?program=vgaprism for the other)"
    echo "In one file, to open from disk: $PWD/build-web/web/prismo.html"
    exec /usr/bin/python3 -m http.server --bind 127.0.0.1 --directory build-web/web/site 8000
    ;;
package)
    install_missing "${build_packages[@]}" "${package_packages[@]}"
    configure build g++ -DPRISMO_TESTS=OFF
    cmake --build build -j "$jobs"
    cpack --config build/CPackConfig.cmake -B build
    ;;
fuzz)
    install_missing "${build_packages[@]}" clang-14 libclang-rt-14-dev llvm-14
    run_fuzzers "${2:-600}"
    ;;
soak)
    install_missing "${build_packages[@]}" "${test_packages[@]}"
    build
    if [ "${2:-}" = long ]; then
        # An average figure has about 396 segments in prismo, 891 in vgaprism.
        pids=()
        /usr/bin/python3 tests/soak/soak.py build/full/prismo --figures 25300 & pids+=($!)
        /usr/bin/python3 tests/soak/soak.py build/vga/vgaprism --figures 11250 & pids+=($!)
        status=0
        for pid in "${pids[@]}"; do wait "$pid" || status=1; done
        run_soaks --window --seconds 600 || status=1
        exit "$status"
    fi
    run_soaks --seconds "$soak_seconds_in_test"
    ;;
bench)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${bench_packages[@]}" \
        "${web_packages[@]}"
    build
    build_web
    rm -rf "$bench_results"
    mkdir -p "$bench_results"
    keep figure_time build/bench/figure_time
    keep draw_speed build/bench/draw_speed
    keep terminal_frames build/bench/terminal_frames
    keep scaled_frames build/bench/scaled_frames
    keep cpu_use /usr/bin/python3 bench/cpu_use.py build/full/prismo
    keep cpu_use-960x720 /usr/bin/python3 bench/cpu_use.py build/full/prismo --window 960x720
    keep cpu_use-vgaprism /usr/bin/python3 bench/cpu_use.py build/vga/vgaprism
    keep terminal_cpu /usr/bin/python3 bench/terminal_cpu.py build/full/prismo
    keep picture_rate /usr/bin/python3 bench/picture_rate.py build/full/prismo
    keep picture_rate-vgaprism /usr/bin/python3 bench/picture_rate.py build/vga/vgaprism
    keep gallery_rate /usr/bin/python3 bench/gallery_rate.py build/full/prismo
    keep allocations bench/allocations.sh build/full/prismo
    keep allocations-vgaprism bench/allocations.sh build/vga/vgaprism
    keep web_cost /usr/bin/python3 bench/web_cost.py build build-web
    step "prismo"
    bench_summary
    ;;
*)
    echo "usage: $0 run [prismo|vgaprism] | test | web | package | fuzz [seconds] | soak [long] | bench" >&2
    exit 2
    ;;
esac
