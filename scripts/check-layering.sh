#!/usr/bin/env bash
# Keeps the layers of the source tree: the engine layer (src/platform) includes nothing of the game, and the
# save storage (src/storage) and the particle framework (src/particles) include only the engine layer and
# themselves; inside the game the records (src/progress) include nothing of the run (src/flow), the track
# (src/track) or the screens (src/ui), and the track includes nothing of the screens. Includes are
# rooted at src/, so the first folder of a quoted include names its layer. Prints every include that breaks a
# rule and fails when there is one.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
status=0

# includes FOLDER MODE FOLDERS...: the quoted includes of the files under src/FOLDER that start with one of
# FOLDERS (MODE "in") or with none of them (MODE "out").
includes() {
  local folder=$1 mode=$2
  shift 2
  local listed
  listed=$(printf '%s/\\|' "$@")
  listed=${listed%\\|}
  local invert=()
  [ "$mode" = out ] && invert=(-v)
  (cd "$root" && grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    "src/$folder" | grep "${invert[@]}" "#[[:space:]]*include[[:space:]]*\"\\($listed\\)" || true)
}

# report RULE BAD: prints a broken rule with the includes that break it.
report() {
  if [ -n "$2" ]; then
    echo "$1"
    echo "$2"
    status=1
  fi
}

# check FOLDER ALLOWED...: every quoted include of the files under src/FOLDER starts with an allowed folder.
check() {
  local folder=$1
  shift
  report "layering: src/$folder may include only $*:" "$(includes "$folder" out "$@")"
}

# forbid FOLDER DENIED...: no quoted include of the files under src/FOLDER starts with a denied folder.
forbid() {
  local folder=$1
  shift
  report "layering: src/$folder may include nothing of $*:" "$(includes "$folder" in "$@")"
}

check platform platform
check storage storage platform
check particles particles platform
forbid track ui
forbid progress flow track ui
if [ $status -eq 0 ]; then echo "layering: ok"; fi
exit $status
