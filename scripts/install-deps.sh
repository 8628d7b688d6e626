#!/usr/bin/env bash
# Installs the Debian 12 packages the suite builds and tests with. Idempotent:
# only what dpkg does not already have goes to apt-get, so a second run is fast.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qtbase5-dev qttools5-dev qttools5-dev-tools libqt5svg5-dev libqt5opengl5-dev
  libqwt-qt5-dev libgsl-dev libopencv-core-dev libopencv-highgui-dev libopencv-imgproc-dev
  libtinyxml-dev libopenscenegraph-dev openscenegraph libode-dev libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libxml2-utils clang libclang-rt-14-dev desktop-file-utils locales
  libompl-dev libfcl-dev libeigen3-dev libespeak-ng-dev doxygen
)

HERE=$(cd "$(dirname "$0")" && pwd)
LOG=${DEPS_LOG:-$HERE/../build/logs/install-deps.log}
# shellcheck source=run-step.sh
source "$HERE/run-step.sh"
step() { run_step "$LOG" "$@"; }

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# Package output goes to the log: one line per step here, the log's path when
# a step fails.
if [ ${#missing[@]} -gt 0 ]; then
  mkdir -p "$(dirname "$LOG")" && : >"$LOG"
  step "install-deps: updating the package lists" $SUDO apt-get update -qq
  step "install-deps: installing ${#missing[@]} of ${#PACKAGES[@]} packages (log: $LOG)" \
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "install-deps: all ${#PACKAGES[@]} packages present"
fi

# A decimal-comma locale, so the tests can prove numbers stay in the C locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ -f /etc/locale.gen ]; then
    enable_locale() {
      $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
      grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen
      $SUDO locale-gen
    }
    step "install-deps: generating the de_DE.UTF-8 locale" enable_locale
  fi
fi
