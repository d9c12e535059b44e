#!/usr/bin/env bash
# The checks of the Debian package, one per call, on the package built from
# BUILD_DIR into BUILD_DIR/package-test and unpacked into its root/:
#   check_package.sh build|desktop|doc|metainfo|icon|starts|lintian BUILD_DIR [PROBE]
set -euo pipefail
step=$1
build=$(cd "$2" && pwd)
out=$build/package-test
root=$out/root
app_id=se.saldeklon.Saldeklon

case $step in
build)
    rm -rf "$out"
    cpack --config "$build/CPackConfig.cmake" -B "$out" >"$out.log" 2>&1 ||
        { cat "$out.log"; exit 1; }
    deb=$(ls "$out"/saldeklon_*.deb)
    dpkg-deb -x "$deb" "$root"
    echo "built and unpacked $deb"
    dpkg-deb -f "$deb" Package Version Depends
    ;;
desktop)
    desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
    exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$root/usr/share/applications/$app_id.desktop")
    [ -x "$root/usr/bin/$exec_name" ] || { echo "Exec=$exec_name is not in /usr/bin"; exit 1; }
    echo "desktop entry valid, Exec=$exec_name installed"
    # The window's class is the application's title: a desktop matches the
    # window to its launcher by it.
    wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
    [ "$wm_class" = Bolvenda64 ] || { echo "StartupWMClass is \"$wm_class\", not Bolvenda64"; exit 1; }
    echo "StartupWMClass=$wm_class"
    ;;
doc)
    readme=$root/usr/share/doc/saldeklon/README.md.gz
    [ -f "$readme" ] || { echo "no ${readme#"$root"}"; exit 1; }
    # grep reads to the end: with -q it would stop at the first heading, and
    # zcat, still writing a README longer than the pipe holds, would end on
    # SIGPIPE, which pipefail counts as a failure.
    zcat "$readme" | grep '^# ' >/dev/null || { echo "${readme#"$root"} is no README"; exit 1; }
    echo "README: ${readme#"$root"}"
    ;;
metainfo)
    # --no-net: the check does not depend on the network; the addresses in
    # the file are still checked for their form.
    appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
    ;;
icon)
    icon=$(sed -n 's/^Icon=//p' "$root/usr/share/applications/$app_id.desktop")
    theme=$root/usr/share/icons/hicolor
    found=0
    for f in "$theme/scalable/apps/$icon.svg" "$theme/48x48/apps/$icon.png" \
             "$theme/128x128/apps/$icon.png"; do
        if [ -f "$f" ]; then
            echo "Icon=$icon: ${f#"$root"}"
            found=$((found + 1))
        else
            echo "Icon=$icon: missing ${f#"$root"}"
        fi
    done
    [ "$found" -eq 3 ]
    ;;
starts)
    probe=$3
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/data" "$work/runtime"
    chmod 700 "$work/runtime"
    # The unpacked program on the offscreen platform, under the C locale, on
    # a fresh data folder and with no print server to find.
    report=$(env -i PATH=/usr/bin:/bin HOME="$work" LANG=C LC_ALL=C \
        QT_QPA_PLATFORM=offscreen XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
        CUPS_SERVER="$work/none.sock" LD_PRELOAD="$probe" \
        timeout 60 "$root/usr/bin/saldeklon")
    echo "$report"
    expected="window: shown
icon: 48x48 128x128
LabeledEdit1: Timlön
message box: Avbryt | Spara | Spara inte
print dialog: Skriv ut: &Alternativ >> | &Skriv ut | Avbryt"
    [ "$report" = "$expected" ] || { printf 'expected:\n%s\n' "$expected"; exit 1; }
    ;;
lintian)
    # Errors fail the check; warnings are listed in the README.
    status=0
    lintian --fail-on error --info "$out"/saldeklon_*.deb >"$out/lintian.txt" 2>&1 || status=$?
    grep -v 'root privileges' "$out/lintian.txt" || true
    [ "$status" -eq 0 ] && echo "lintian: no errors"
    exit "$status"
    ;;
*)
    echo "unknown check: $step" >&2
    exit 2
    ;;
esac
