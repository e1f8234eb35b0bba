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

# check FOLDER ALLOWED...: every quoted include of the files under src/FOLDER starts with an allowed folder.
check() {
  local folder=$1
  shift
  local allowed
  allowed=$(printf '%s/\\|' "$@")
  allowed=${allowed%\\|}
  local bad
  bad=$(cd "$root" && grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    "src/$folder" | grep -v "#[[:space:]]*include[[:space:]]*\"\\($allowed\\)" || true)
  if [ -n "$bad" ]; then
    echo "layering: src/$folder may include only $*:"
    echo "$bad"
    status=1
  fi
}

# forbid FOLDER DENIED...: no quoted include of the files under src/FOLDER starts with a denied folder.
forbid() {
  local folder=$1
  shift
  local denied
  denied=$(printf '%s/\\|' "$@")
  denied=${denied%\\|}
  local bad
  bad=$(cd "$root" && grep -rn --include='*.h' --include='*.cpp' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    "src/$folder" | grep "#[[:space:]]*include[[:space:]]*\"\\($denied\\)" || true)
  if [ -n "$bad" ]; then
    echo "layering: src/$folder may include nothing of $*:"
    echo "$bad"
    status=1
  fi
}

check platform platform
check storage storage platform
check particles particles platform
forbid track ui
forbid progress flow track ui
if [ $status -eq 0 ]; then echo "layering: ok"; fi
exit $status
