#!/usr/bin/env bash
# Installs a build into a temporary prefix and runs the installed player from another folder on a fresh data
# folder: it boots the start scenes and plays through the menus back to the level map, as `make play` does.
# Then makes the build's Debian package and checks its files and that it declares run-time dependencies.
# Writes only into a temporary folder of its own (and the build folder's install manifest).
# Usage: scripts/check-install.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?build folder}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "install: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }
player="$work/prefix/bin/trackway"
[ -x "$player" ] || fail "no player at bin/trackway"
[ -f "$work/prefix/share/trackway/scenes/demo.scene.json" ] || fail "no content at share/trackway"
mkdir "$work/elsewhere" "$work/data"
status=0
(cd "$work/elsewhere" && env -u XDG_DATA_HOME HOME="$work/elsewhere" "$player" --data-dir "$work/data") \
  >"$work/play.log" 2>&1 || status=$?
# From the start scenes the run ends once the level map shows again after the demo level.
if [ $status -ne 0 ] || ! grep -q "run of demo begins" "$work/play.log" ||
   [ "$(grep -c "menu level map 1" "$work/play.log")" -lt 2 ]; then
  tail -n 40 "$work/play.log"
  fail "the installed player did not play through to the map (exit $status)"
fi
echo "install: the installed player reached the map ($(tail -n 1 "$work/play.log" | sed 's/^trackway: //'))"

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/package.log" 2>&1) || { cat "$work/package.log"; fail "cpack failed"; }
deb=$(ls "$work"/package/*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
files=$(dpkg-deb -c "$deb")
grep -q "\./usr/bin/trackway$" <<<"$files" || fail "the package holds no usr/bin/trackway"
grep -q "\./usr/share/trackway/scenes/demo.scene.json$" <<<"$files" || fail "the package holds no content"
case "$depends" in *libc6*) ;; *) fail "the package declares no run-time dependencies: '$depends'" ;; esac
echo "install: $(basename "$deb") depends on $depends"
