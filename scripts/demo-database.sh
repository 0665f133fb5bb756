#!/usr/bin/env bash
# The database-backed demo: the test run of scripts/demo.sh on the database-backed project
# (testrun/project-db/), whose parameter-database module (Stemwood) reads each inserted type's
# parameters from a SQLite parameter database instead of the test-run plug-in's lake files.
# Installs what is missing and builds the program, its plug-ins and Stemwood; writes a fresh
# parameter database (testrun/make_param_db.py), runs the project headless on a fresh copy whose
# setting "DataBase" names that database, and sums up the run; fails when the verdicts or
# archives are not the expected ones (testrun/expected.txt: OK, not OK, OK). The database stays
# where it is, for the limit editor and the next run; the archives are written into the copy.
#
#   bash scripts/demo-database.sh [seconds]
#                         (default 120: the run's limit; BUILD_DIR, DEMO_DIR and DEMO_DATABASE
#                         pick other folders and another database file)
#   bash scripts/demo-database.sh --keep-database[=FILE] [seconds]
#                         the database as it is (edited since, for example), not written
#                         afresh: DEMO_DATABASE's, or FILE; it must exist. The verdicts are
#                         those its limits give: summed up, and compared only with the file
#                         DEMO_EXPECTED names, if any (expected.txt's form)
set -euo pipefail

keep=()
database=${DEMO_DATABASE:-/tmp/sonvara-demo-database/TestRun.sqlite}
case "${1:-}" in
  --keep-database)
    keep=(--keep-database)
    shift
    ;;
  --keep-database=*)
    keep=(--keep-database)
    database=${1#--keep-database=}
    shift
    ;;
esac

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${BUILD_DIR:-$top/build}
project=${DEMO_DIR:-/tmp/sonvara-demo-db}
seconds=${1:-120}
testrun=$top/Src/main-application/testrun
source "$top/scripts/demo-build.sh"

if [ "${#keep[@]}" -gt 0 ] && [ ! -f "$database" ]; then
  echo "demo-database.sh: no parameter database '$database' to keep (the file does not exist)" >&2
  exit 1
fi

demo_build "${demo_targets[@]}" Stemwood

if [ "${#keep[@]}" -gt 0 ]; then
  echo "== Running the database-backed test-run project in $project on the kept parameter database" \
    "$database (headless, at most $seconds s)"
else
  echo "== Writing the parameter database $database and running the database-backed test-run project" \
    "in $project (headless, at most $seconds s)"
fi
/usr/bin/python3 "$testrun/run_testrun_database.py" "$build/bin/Sonvara" "$project" "$database" "$seconds" \
  "${keep[@]}" >"$project.json"
if [ "${#keep[@]}" -gt 0 ]; then
  /usr/bin/python3 "$testrun/summary.py" "$project" "$project.json" ${DEMO_EXPECTED:+"$DEMO_EXPECTED"}
else
  # Fails (exit code 1) when the objects, verdicts or archives differ from the expected ones.
  /usr/bin/python3 "$testrun/summary.py" "$project" "$project.json" "$testrun/expected.txt"
fi
echo "Parameter database (left in place): $database"
echo "Its cached seas: $project/CacheData/"
echo "Archives: $project/Archive SN0001.mzq, $project/Archive SN0002.mzq"
