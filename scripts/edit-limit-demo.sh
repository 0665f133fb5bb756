#!/usr/bin/env bash
# The limit editor's demo edit: Kestrim, headless, replays Src/limit-editor/demo/raise-order4-limit.txt
# on the parameter database of the database-backed demo (scripts/demo-database.sh): GBX-FAIL's
# order-4 limit raised from 0.4 to 0.6, stored and saved as a new version. Then the database is
# checked against a copy from before the edit (check_edit_limit.py --verify); the next
# `bash scripts/demo-database.sh --keep-database` judges by the raised limit.
#
#   bash scripts/edit-limit-demo.sh
#                         (DEMO_DATABASE picks another database than
#                         /tmp/sonvara-demo-database/TestRun.sqlite, BUILD_DIR another build folder)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}
database=${DEMO_DATABASE:-/tmp/sonvara-demo-database/TestRun.sqlite}
demo=$top/Src/limit-editor/demo
source "$top/scripts/demo-build.sh"

if [ ! -f "$database" ]; then
  echo "edit-limit-demo.sh: no parameter database '$database' (bash scripts/demo-database.sh writes it)" >&2
  exit 1
fi
demo_build Kestrim

folder=$(dirname "$database")
before=$(mktemp "$folder/before-edit.XXXXXX")
trap 'rm -f "$before"' EXIT
cp "$database" "$before"
echo "== Raising GBX-FAIL's order-4 limit in $database (Kestrim -replay $demo/raise-order4-limit.txt)"
start=$(date +%s%N)
# The editor's registry (the database used last, the language) stays beside the database.
SONVARA_REGISTRY_DIR=${SONVARA_REGISTRY_DIR:-$folder/kestrim-registry} QT_QPA_PLATFORM=offscreen \
  "$build/bin/Kestrim" "$database" -replay "$demo/raise-order4-limit.txt"
echo "Kestrim ended with exit code 0 after $((($(date +%s%N) - start) / 1000000)) ms"
/usr/bin/python3 "$demo/check_edit_limit.py" --verify "$before" "$database"
echo "Parameter database (edited): $database"
echo "Its backups: $folder/Backup/"
