#!/usr/bin/env bash
# Builds the Debian package from a Release tree of only what it holds, unpacks it into a
# scratch root and checks it as a user meets it: the layout and the libraries' search paths, a
# first start of the unpacked program on a fresh platform root (it registers the user and opens
# the camera), desktop-file-validate, appstreamcli, the man pages and lintian.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
cd "$top"

readonly ID=org.vistrel.Lumiset
dir=build/pkg
configure_and_build "$dir" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
rm -f "$dir"/vistrel_*.deb
(cd "$dir" && cpack -G DEB >/dev/null) || fail "cpack could not make the package in $dir (see above)"
debs=("$dir"/vistrel_*_amd64.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  fail "cpack made no vistrel_<version>_amd64.deb in $dir; check CPACK_* in packaging/CMakeLists.txt"
fi
deb=${debs[0]}

# Short, since the camera's control socket lives in the platform root.
scratch=$(mktemp -d /tmp/vpkg-XXXXXX)
lumiset_pid=
cleanup() {
  [ -n "$lumiset_pid" ] && kill "$lumiset_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$scratch/unpacked" || fail "dpkg-deb cannot unpack $deb"
usr=$scratch/unpacked/usr

# The layout.
expected=(
  bin/lumiset bin/camctl bin/vistrel-reg bin/vistrel-setup
  lib/vistrel/libplatform.so lib/vistrel/libTessvid.so lib/vistrel/libglimmercam.so
  lib/vistrel/libcapturesink.so lib/vistrel/libTurnix.so
  "share/applications/$ID.desktop" "share/metainfo/$ID.metainfo.xml"
  "share/icons/hicolor/scalable/apps/$ID.svg"
  share/man/man1/lumiset.1.gz share/man/man1/camctl.1.gz share/man/man1/vistrel-reg.1.gz
  share/man/man1/vistrel-setup.1.gz
  share/doc/vistrel/README.md share/doc/vistrel/ARCHITECTURE.md share/doc/vistrel/copyright
  share/doc/vistrel/changelog.gz
)
for size in 16 32 48 128 256; do
  expected+=("share/icons/hicolor/${size}x${size}/apps/$ID.png")
done
for file in "${expected[@]}"; do
  [ -f "$usr/$file" ] || fail "the package lacks /usr/$file; see the install rules in packaging/CMakeLists.txt"
done
for size in 16 32 48 128 256; do
  [ "$(identify -format '%wx%h' "$usr/share/icons/hicolor/${size}x${size}/apps/$ID.png")" = "${size}x${size}" ] ||
    fail "the ${size}x${size} icon has another size; make it again from packaging/icons/$ID.svg"
done
if [ -e "$usr/bin/reg" ] || [ -e "$usr/bin/setup" ]; then
  fail "the package installs bin/reg or bin/setup; they must be renamed vistrel-reg and vistrel-setup"
fi
# Each module finds its libraries in lib/vistrel, whatever the system's search path holds.
# shellcheck disable=SC2016 # $ORIGIN is the loader's, not the shell's
for file in "$usr"/bin/* "$usr"/lib/vistrel/*.so; do
  case $file in
  */bin/*) want='$ORIGIN/../lib/vistrel' ;;
  *) want='$ORIGIN' ;;
  esac
  runpath=$(readelf -d "$file" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  [ "$runpath" = "$want" ] || fail "$file has RUNPATH '$runpath', not '$want'; see packaging/CMakeLists.txt"
  ! ldd "$file" | grep -E 'not found|/build/' ||
    fail "$file does not find its libraries in the package (see the ldd lines above)"
done

# The program answers its version (the package's) without a display or a platform root.
version=$(env -u DISPLAY VISTREL_ROOT="$scratch/no-root" "$usr/bin/lumiset" --version) ||
  fail "lumiset --version failed; see lumiset/shell/command_line.cpp"
deb_version=$(dpkg-deb -f "$deb" Version)
[ "$version" = "lumiset (Vistrel) $deb_version" ] ||
  fail "lumiset --version says '$version', the package is $deb_version; both come from project() in CMakeLists.txt"
[ ! -e "$scratch/no-root" ] || fail "lumiset --version made a platform root; it must touch nothing"

# A first start on a fresh platform root, headless: it registers the user in silence and the
# driver it loads answers on its control channel with the camera on.
export VISTREL_ROOT=$scratch/root
VISTREL_DISPLAY=headless LANG=C "$usr/bin/lumiset" >"$scratch/lumiset.log" 2>&1 &
lumiset_pid=$!
status=
for _ in $(seq 100); do
  status=$("$usr/bin/camctl" status 2>/dev/null) && [[ $status == "power 0 "* ]] && break
  kill -0 "$lumiset_pid" 2>/dev/null || fail "the unpacked lumiset ended at its first start: $(cat "$scratch/lumiset.log")"
  sleep 0.1
done
[[ $status == "power 0 "* ]] ||
  fail "the unpacked lumiset did not open the camera in ten seconds: ${status:-no control channel}; $(cat "$scratch/lumiset.log")"
kill "$lumiset_pid"
wait "$lumiset_pid" || true
lumiset_pid=
# The program's own notices (no D-Bus here, for one) may be there; the registration's may not.
! grep -E 'setup|regist' "$scratch/lumiset.log" ||
  fail "the first start's registration was not silent (see the lines above)"
recorded=$("$usr/bin/vistrel-reg" query 'HKLM\Software\Orvo Corporation\Shared Info\Shared DLLs' /v Tessvid.dll) ||
  fail "the first start recorded no libTessvid path"
[[ $recorded == *"$(realpath "$usr/lib/vistrel/libTessvid.so")"* ]] ||
  fail "the first start recorded another libTessvid than the package's: $recorded"
[[ $("$usr/bin/vistrel-setup") == *"nothing changed"* ]] ||
  fail "vistrel-setup changed what the first start had registered; the two must register alike"
"$usr/bin/vistrel-setup" --uninstall >/dev/null || fail "vistrel-setup --uninstall failed"
! "$usr/bin/vistrel-reg" query 'HKLM\Software\Orvo Corporation\Shared Info\Shared DLLs' /v Tessvid.dll \
  >/dev/null 2>&1 || fail "vistrel-setup --uninstall left the libTessvid path behind"
unset VISTREL_ROOT

desktop-file-validate "$usr/share/applications/$ID.desktop" ||
  fail "desktop-file-validate found faults in packaging/$ID.desktop (see above)"
appstreamcli validate --no-net "$usr/share/metainfo/$ID.metainfo.xml" >"$scratch/appstream.log" 2>&1 ||
  fail "appstreamcli found faults in packaging/$ID.metainfo.xml: $(cat "$scratch/appstream.log")"
for page in "$usr"/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings; mend the page in packaging/man"
done
# Errors fail; warnings are listed for a reader to weigh.
lintian --fail-on error "$deb" ||
  fail "lintian found errors in $deb (see above); mend packaging/"

echo "package_check: $deb is sound"
