# Shared by scripts/run and scripts/test: the repository, the Debian packages, the build.

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

# Debian packages the build, the tests and the program need.
packages=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev libyuv-dev
  clang libclang-rt-14-dev
  libturbojpeg0-dev libudev-dev
  libglib2.0-dev libglib2.0-bin dbus python3-dbusmock
  libcairo2-dev libpango1.0-dev libx11-dev libxext-dev fonts-ipafont-gothic
  xvfb xdotool imagemagick x11-utils openbox
  # the accessibility bridge, and the desktop side its test drives it from
  libatk1.0-dev libatk-bridge2.0-dev at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  # the benches' side-by-side with GStreamer (ximagesink is in gstreamer1.0-x)
  gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-x
  dpkg-dev file desktop-file-utils appstream lintian man-db
)

fail() {
  echo "$(basename "$0"): $*" >&2
  exit 1
}

# Installs missing packages as root; otherwise says the one line to run and stops.
ensure_packages() {
  local missing=()
  local p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  if [ "$(id -u)" -ne 0 ]; then
    fail "missing packages; run: sudo apt-get install -y ${missing[*]}"
  fi
  echo "Installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq >&2 || fail "apt-get update failed; check the network and run it again"
  apt-get install -y -qq "${missing[@]}" >&2 || fail "apt-get install failed for: ${missing[*]}"
}

# configure_and_build DIR [cmake options...]; BUILD_TARGET names one target instead of all.
configure_and_build() {
  local dir=$1
  shift
  cmake -S "$top" -B "$dir" -G Ninja "$@" >/dev/null || fail "cmake could not configure $dir"
  cmake --build "$dir" ${BUILD_TARGET:+--target "$BUILD_TARGET"} ||
    fail "the build in $dir failed (see the compiler output above)"
}

# The platform root, as the platform itself chooses it.
platform_root() {
  echo "${VISTREL_ROOT:-${XDG_DATA_HOME:-$HOME/.local/share}/vistrel}"
}

# A desktop entry for the program built in DIR, so that desktops list it with its icon (which
# the installer wrote into the platform root beside the help file). It starts the built program
# as it is; scripts/run rebuilds.
install_desktop_entry() {
  local apps="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
  local entry="$apps/vistrel-lumiset.desktop"
  local program="$top/$1/bin/lumiset"
  local icon
  icon="$(platform_root)/drive_c/Program Files/Orvo/Camera Utility/lumiset.png"
  mkdir -p "$apps" || fail "cannot create $apps; check its permissions"
  cat >"$entry.new" <<DESKTOP || fail "cannot write $entry; check its permissions"
[Desktop Entry]
Type=Application
Name=Vistrel (build)
Name[ja]=Vistrel カメラ ユーティリティ (ビルド)
Comment=Live picture and settings of the notebook camera
Comment[ja]=ノートブックのカメラのライブ映像と設定
Exec="$program"
Icon=$icon
Terminal=false
Categories=AudioVideo;Video;Settings;HardwareSettings;
Keywords=camera;webcam;brightness;
DESKTOP
  mv "$entry.new" "$entry" || fail "cannot write $entry; check its permissions"
}
