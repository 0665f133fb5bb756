#!/usr/bin/env bash
# Installs every Debian package the build and the tests need. Idempotent; quick when all is present.
set -euo pipefail

packages=(
  build-essential g++ cmake ninja-build ccache pkg-config
  clang-14 libclang-rt-14-dev llvm-14 lld
  libgtest-dev libgmock-dev libbenchmark-dev
  libxml2-dev libxslt1-dev xsltproc libxml2-utils
  libfftw3-dev
  libasound2-dev
  libusb-1.0-0-dev
  python3 python3-numpy python3-scipy python3-can python3-canmatrix python3-lark python3-psycopg2
  linux-libc-dev
  libfaketime
  poppler-utils unrtf
  qt6-base-dev
  qt6-svg-dev
  qt6-image-formats-plugins
  libwmf-dev fonts-urw-base35
  libgl1-mesa-dev libglu1-mesa-dev libgl1-mesa-dri xvfb xauth
  openbox xdotool x11-utils python3-pil tesseract-ocr tesseract-ocr-eng tesseract-ocr-deu
  fonts-dejavu-core
  fonts-liberation2
  fonts-liberation
  locales
  clang-format-14
  xdg-utils
  shared-mime-info desktop-file-utils libglib2.0-bin
  unixodbc-dev libsqliteodbc odbc-postgresql postgresql-15 sqlite3
  libsodium-dev argon2
  libcomedi-dev
  libmodbus-dev
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The spreadsheet export tests format numbers in the German locale.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  $sudo_cmd localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
