# Sourced by ./run and ./test: installs the Debian packages the build, the
# tests and the program need, but only when one of them is missing.

SALDEKLON_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libgtest-dev libgmock-dev libbenchmark-dev libxcb1-dev libfontconfig-dev hyperfine time
    clang-14 libclang-rt-14-dev
    xvfb xauth fonts-dejavu-core openbox libxtst-dev
    poppler-utils cups printer-driver-cups-pdf locales strace faketime
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n librsvg2-bin
    desktop-file-utils appstream lintian dpkg-dev file qt6-qpa-plugins
    libxml2-utils libxlsxwriter-dev unzip
)

saldeklon_missing_packages() {
    local p
    for p in "${SALDEKLON_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed$' ||
            printf '%s\n' "$p"
    done
}

saldeklon_install_deps() {
    local missing
    mapfile -t missing < <(saldeklon_missing_packages)
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installerar saknade paket: ${missing[*]}"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    # cups' own start-up scripts may fail inside a container; the tests start
    # their own print server, so the install must not stop on that.
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        "${missing[@]}"
}

# Configures and builds one build folder: saldeklon_build DIR [cmake options...]
saldeklon_build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
    cmake --build "$dir" --parallel "$(nproc)"
}
