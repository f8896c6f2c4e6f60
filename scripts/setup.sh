# Shared set-up for run.sh and test.sh: installs missing Debian packages and builds one
# configuration. Sourced, not run.

SUITE_PACKAGES=(g++ cmake ninja-build pkg-config qt6-base-dev qcoro-qt6-dev
                libsqlcipher-dev sqlcipher libgtest-dev libgmock-dev libbenchmark-dev
                locales xvfb xauth
                # the fuzz targets: Clang with libFuzzer and the sanitizer runtimes
                clang
                libclang-rt-14-dev
                # the format check of test.sh
                clang-format
                # One font face with the preset marks of the printed tables and the report's
                # triangle (U+25B3), on every machine.
                fonts-dejavu-core
                # DejaVu Sans Condensed, the face of the PASS/FAIL dialog's verdict.
                fonts-dejavu-extra
                # pdftotext and pdfinfo, with which the print tests read the PDF they made.
                poppler-utils
                )

suite_install_packages() {
    local missing=()
    for p in "${SUITE_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing missing packages: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
}

# suite_build DIR BUILD_TYPE [extra cmake args...]
suite_build() {
    local dir=$1 type=$2
    shift 2
    cmake -S "$SUITE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}

# suite_build_fuzz DIR: the libFuzzer targets of fuzz/ and only the libraries they link, with
# Clang under ASan and UBSan. Optimised, with line tables and with assertions kept (no NDEBUG).
suite_build_fuzz() {
    local dir=$1
    cmake -S "$SUITE_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DSUITE_FUZZ=ON \
        >/dev/null
    cmake --build "$dir" --parallel "$(nproc)" --target fuzz_targets
}
