# Shared by the build and test scripts: packages, compiler cache, configure.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

PACKAGES=(
    g++ cmake ninja-build pkg-config ccache
    patch  # the library patches, applied at configure time
    juce-modules-source libgtest-dev libgmock-dev libbenchmark-dev
    xvfb xauth twm xfonts-base xfonts-75dpi imagemagick lilv-utils liblilv-dev lv2-dev sox locales
    fonts-open-sans fonts-font-awesome libcurl4-openssl-dev libxtst-dev x11-utils gdb iproute2 util-linux
    python3  # the editor benchmark's report
    libjack-jackd2-dev jackd2
    libexpat1-dev  # the reader of outside XML
    zlib1g-dev libpng-dev  # checksums of the package import, the artwork's partial decode
)

install_missing_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
}

# Tests check that a decimal-comma locale changes no number in any file.
ensure_comma_locale() {
    locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "warning: could not generate de_DE.UTF-8"
}

# The compiler cache only hits across clones when paths are made relative.
export CCACHE_BASEDIR="$ROOT"
export CCACHE_NOHASHDIR=true
export CCACHE_SLOPPINESS=time_macros

JOBS="$(nproc)"

configure() {
    local dir="$1"; shift
    cmake -S "$ROOT" -B "$ROOT/$dir" -G Ninja \
        -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache "$@"
}
