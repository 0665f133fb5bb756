# Sourced by the demo scripts (demo.sh, demo-database.sh) once they have set `top` and `build`:
# the build settings, `demo_targets` (the program and the plug-ins of the test-run project), and
# `demo_build TARGET...`, which installs what is missing and builds the targets in $build.
source "$top/scripts/build-settings.sh"

demo_targets=(Sonvara Verdan Tessil Sondrel Varnock Plexo Pluvet Cairnel TestRunBench ProductionDbDemo)
# The window libraries the project's desktop base file loads besides (testrun/desktop/).
demo_window_targets=(Panoret VerdanUi TessilUi SondrelUi VarnockUi PlexoUi PluvetUi CairnelUi)

demo_build() {
  echo "== Installing missing packages"
  bash "$top/scripts/install-deps.sh"
  echo "== Building Sonvara and its plug-ins in $build"
  # A new build folder gets the options of the normal build of scripts/test.sh, so either reuses
  # what the other built; an existing one keeps its own.
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$top" -B "$build" "${normal_options[@]}" >/dev/null
  fi
  cmake --build "$build" --target "$@" | tail -n 1
}
