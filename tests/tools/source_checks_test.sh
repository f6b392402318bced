#!/usr/bin/env bash
# The source checks fail on a violation and pass once it is mended, on a
# small tree of their own with this tree's .clang-format and .clang-tidy:
# tools/format.sh --check names a badly laid out file (and not one that
# .clang-format-ignore lists), tools/format.sh mends it; the clang-tidy test
# names a finding, and passes on the line marked NOLINT.
# Usage: source_checks_test.sh SOURCE_DIR CLANG_FORMAT RUN_CLANG_TIDY CLANG_TIDY
set -euo pipefail

source_dir="$1" clang_format="$2" run_clang_tidy="$3" clang_tidy="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src" "$work/tests" "$work/build"
cp "$source_dir/.clang-format" "$source_dir/.clang-tidy" "$work/"
printf 'src/made_*.cpp\n' >"$work/.clang-format-ignore"

failures=0
# expect CASE WANTED_STATUS TEXT COMMAND...: COMMAND ends zero or not as
# wanted, and its output holds TEXT (with TEXT "!X": lacks X; "": anything).
expect() {
  local name="$1" wanted="$2" text="$3"
  shift 3
  local status=0
  "$@" >"$work/out" 2>&1 || status=$?
  if { [ "$wanted" = zero ] && [ "$status" -ne 0 ]; } || { [ "$wanted" = nonzero ] && [ "$status" -eq 0 ]; }; then
    echo "$name: ended $status, wanted $wanted" >&2
    cat "$work/out" >&2
    failures=$((failures + 1))
  fi
  case "$text" in
    '') ;;
    '!'*) ! grep -qF -- "${text#!}" "$work/out" || { echo "$name: output has \"${text#!}\"" >&2; failures=$((failures + 1)); } ;;
    *) grep -qF -- "$text" "$work/out" || { echo "$name: output lacks \"$text\"" >&2; cat "$work/out" >&2; failures=$((failures + 1)); } ;;
  esac
}

format=("$source_dir/tools/format.sh" --source "$work" --clang-format "$clang_format")
printf 'int  twice(int x)\n{\n  return 2*x;\n}\n' >"$work/src/twice.cpp"
printf 'int  made(int x)  {  return x; }\n' >"$work/src/made_table.cpp"
expect "a badly laid out file" nonzero "src/twice.cpp:1:" "${format[@]}" --check
expect "an ignored file" nonzero "!made_table.cpp" "${format[@]}" --check
expect "applying the layout" zero "" "${format[@]}"
expect "the layout applied" zero "" "${format[@]}" --check
if ! grep -qx 'int twice(int x) { return 2 \* x; }' "$work/src/twice.cpp"; then
  echo "tools/format.sh laid out src/twice.cpp as:" >&2
  cat "$work/src/twice.cpp" >&2
  failures=$((failures + 1))
fi

# A repeated branch, which bugprone-branch-clone finds.
tidy=("$source_dir/tests/tools/clang_tidy_test.sh" "$work" "$work/build" 1 "$run_clang_tidy" "$clang_tidy")
cat >"$work/build/compile_commands.json" <<JSON
[{"directory": "$work/build", "file": "$work/src/sign.cpp",
  "command": "c++ -std=c++20 -c $work/src/sign.cpp -o sign.o"}]
JSON
printf 'int sign(int x) {\n    if (x < 0) return -1;\n    else if (x > 0) return -1;\n    return 0;\n}\n' \
  >"$work/src/sign.cpp"
expect "a clang-tidy finding" nonzero "sign.cpp:2:" "${tidy[@]}"
expect "the finding named" nonzero "[bugprone-branch-clone" "${tidy[@]}"
sed -i 's|    if (x < 0) return -1;|    if (x < 0) return -1;  // NOLINT(bugprone-branch-clone): a test of NOLINT|' "$work/src/sign.cpp"
expect "a finding marked NOLINT" zero "" "${tidy[@]}"
exit "$failures"
