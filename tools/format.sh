#!/usr/bin/env bash
# Lays out the C++ sources of src/ and tests/ by .clang-format, in place;
# with --check it changes nothing and ends non-zero, naming each line that
# would change. Paths matching a glob in .clang-format-ignore are left alone.
# Usage: tools/format.sh [--check] [--source DIR] [--clang-format PROGRAM]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
check=0
clang_format=""
while [ "$#" -gt 0 ]; do
  case "$1" in
    --check) check=1; shift ;;
    --source) root="$(cd "$2" && pwd)"; shift 2 ;;
    --clang-format) clang_format="$2"; shift 2 ;;
    *) echo "Usage: tools/format.sh [--check] [--source DIR] [--clang-format PROGRAM]" >&2; exit 2 ;;
  esac
done

# The layout was measured with clang-format 14; other versions break some
# lines differently, so version 14 comes first.
if [ -z "$clang_format" ]; then
  for candidate in clang-format-14 clang-format; do
    if command -v "$candidate" >/dev/null 2>&1; then
      clang_format="$candidate"
      break
    fi
  done
fi
if [ -z "$clang_format" ]; then
  echo "tools/format.sh: clang-format is not installed (tools/setup_packages.sh installs it)" >&2
  exit 2
fi

ignored=()
if [ -f "$root/.clang-format-ignore" ]; then
  while IFS= read -r line; do
    case "$line" in '' | '#'*) continue ;; esac
    ignored+=("$line")
  done <"$root/.clang-format-ignore"
fi

is_ignored() {
  local pattern
  for pattern in "${ignored[@]}"; do
    # shellcheck disable=SC2053  # the pattern is a glob on purpose
    [[ "$1" == $pattern ]] && return 0
  done
  return 1
}

files=()
cd "$root"
while IFS= read -r -d '' file; do
  file="${file#./}"
  is_ignored "$file" || files+=("$file")
done < <(find src tests -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if [ "${#files[@]}" -eq 0 ]; then
  echo "tools/format.sh: no sources under $root/src or $root/tests" >&2
  exit 2
fi

if [ "$check" -eq 1 ]; then
  # --dry-run -Werror names every line that would change, as a compiler
  # names an error, and ends non-zero.
  printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" "$clang_format" --style=file --dry-run -Werror
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 40 -P "$(nproc)" "$clang_format" --style=file -i
fi
