#!/usr/bin/env bash
# Every shell script of the tree passes shellcheck: the tools, CI's entry,
# the benchmarks' scripts and the tests' own.
# Usage: shellcheck_test.sh SOURCE_DIR [SHELLCHECK]
set -euo pipefail

cd "$1"
shellcheck="${2:-shellcheck}"
scripts=(.ci/run)
while IFS= read -r -d '' script; do
  scripts+=("${script#./}")
done < <(find tools bench tests -type f -name '*.sh' -print0 | sort -z)
# -x follows the files a script sources (named by "# shellcheck source=").
"$shellcheck" --format=gcc --external-sources --source-path=SCRIPTDIR "${scripts[@]}"
echo "${#scripts[@]} scripts pass shellcheck."
