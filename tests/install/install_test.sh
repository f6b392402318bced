#!/usr/bin/env bash
# install_test.sh BUILD_DIR SOURCE_DIR CMAKE CPACK
# Installs the build into a staging prefix and checks what a user gets: every
# file in its place, the tree still working once moved, the manual pages, the
# bash completion, the desktop entry and the Debian package.
set -euo pipefail

build="$1" source="$2" cmake="$3" cpack="$4"
work="$(mktemp -d "${TMPDIR:-/tmp}/quolex-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

"$cmake" --install "$build" --prefix "$work/stage/usr" >/dev/null
stage="$work/stage/usr"

echo "== the staged files"
files=(bin/quolex share/quolex/demo/QUOLEX.INI share/quolex/starter/QUOLEX.INI share/quolex/starter/_DAT/START.PCX
  share/man/man1/quolex.1 share/man/man5/quolex.ini.5
  share/bash-completion/completions/quolex share/zsh/vendor-completions/_quolex share/applications/quolex.desktop
  share/icons/hicolor/64x64/apps/quolex.png share/icons/hicolor/128x128/apps/quolex.png
  share/icons/hicolor/256x256/apps/quolex.png share/doc/quolex/README.md share/doc/quolex/CONFIG.md)
for file in "${files[@]}"; do
  [ -f "$stage/$file" ] || fail "$file is not installed"
done
[ -x "$stage/bin/quolex" ] || fail "bin/quolex is not executable"
if command -v nasm >/dev/null; then
  [ -f "$stage/share/quolex/demo/BIN/HELLO.COM" ] || fail "the demo drive's DOS program is not installed"
fi
while IFS= read -r file; do
  cmp -s "$source/demo/$file" "$stage/share/quolex/demo/$file" || fail "the demo drive's $file is not installed as it is"
done < <(cd "$source/demo" && find . -type f)
grep -qF "PNG image data, 128 x 128" <<<"$(file -b "$stage/share/icons/hicolor/128x128/apps/quolex.png")" \
  || fail "the 128 x 128 icon is not a 128 x 128 PNG"

echo "== the moved tree"
mv "$work/stage" "$work/moved"
moved="$work/moved/usr"
grep -qaF "$source/demo" "$moved/bin/quolex" && fail "bin/quolex holds the path of the source's demo drive"
status=0
HOME="$work/home" XDG_DATA_HOME="$work/data" DISPLAY="" WAYLAND_DISPLAY="" \
  "$moved/bin/quolex" --once --display none --keys Esc >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "the moved quolex ended with status $status: $(cat "$work/err")"
cmp -s "$work/data/quolex/drive-c/QUOLEX.INI" "$source/demo/QUOLEX.INI" \
  || fail "the moved quolex did not make C: from its demo drive"
"$moved/bin/quolex" --new-drive "$work/own/drive" >/dev/null 2>"$work/err" \
  || fail "the moved quolex could not make a drive with --new-drive: $(cat "$work/err")"
cmp -s "$work/own/drive/QUOLEX.INI" "$source/starter/QUOLEX.INI" \
  || fail "the moved quolex did not make the new drive from its starter drive"
help="$("$moved/bin/quolex" --help)"
grep -qF "QUOLEX.INI" <<<"$help" || fail "--help does not name QUOLEX.INI"
# Without its data folder it says what is missing, and where it looked.
mv "$moved/share/quolex" "$work/data-away"
status=0
HOME="$work/home" XDG_DATA_HOME="$work/data-2" "$moved/bin/quolex" --once --display none --keys Esc \
  >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 2 ] || fail "without its data folder quolex ended with status $status"
grep -qF "$moved/share/quolex/demo" "$work/err" || fail "the message does not say where the demo drive was looked for: $(cat "$work/err")"
mv "$work/data-away" "$moved/share/quolex"

echo "== the manual pages"
for page in man1/quolex.1 man5/quolex.ini.5; do
  warnings="$(MANWIDTH=80 man --warnings -l "$moved/share/man/$page" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "man --warnings on $page: $warnings"
done
manual="$(MANWIDTH=80 man -l "$moved/share/man/man1/quolex.1" 2>/dev/null)"
while IFS= read -r option; do
  grep -qF -- "$option" <<<"$manual" || fail "quolex(1) does not list $option, which --help lists"
done < <(grep -oE '^  --[a-z-]+' <<<"$help" | sed 's/^  //')
grep -qF "QUOLEX.INI" <<<"$manual" || fail "quolex(1) does not name QUOLEX.INI"
grep -qF 'C:\QUOLEX.EXE' <<<"$manual" || fail "quolex(1) does not show the backslash of C:\QUOLEX.EXE"

echo "== the bash completion"
# complete WORD...: the candidates the completion offers for the last word,
# the words split as bash splits them (at = too).
complete() {
  bash --norc --noprofile -c '
    completion="$1"
    shift
    if [ -f /usr/share/bash-completion/bash_completion ]; then
      . /usr/share/bash-completion/bash_completion
    fi
    . "$completion"
    COMP_WORDS=(quolex "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE=quolex
    for ((i = 1; i < ${#COMP_WORDS[@]}; i++)); do
      if [ "${COMP_WORDS[i]}" = "=" ] || [ "${COMP_WORDS[i - 1]}" = "=" ]; then
        COMP_LINE+="${COMP_WORDS[i]}"
      else
        COMP_LINE+=" ${COMP_WORDS[i]}"
      fi
    done
    COMP_POINT=${#COMP_LINE}
    _quolex quolex "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    if [ "${#COMPREPLY[@]}" -gt 0 ]; then printf "%s\n" "${COMPREPLY[@]}"; fi' complete "$moved/share/bash-completion/completions/quolex" "$@" | sort | tr '\n' ' '
}
expect_completion() {
  local expected="$1"
  shift
  local got
  got="$(complete "$@")"
  [ "$got" = "$expected" ] || fail "completing [quolex $*] gave [$got], not [$expected]"
}
mkdir -p "$work/folders/sub" "$work/folders/subtle"
touch "$work/folders/keys.txt"
expect_completion "auto none terminal window " --display ""
expect_completion "window " --display = w
expect_completion "dos maxdos sysmgr " --host ""
expect_completion "B " --no-disk b
# An option's name completes to the options --help lists with that start.
help_options() { grep -oE '^  --[a-z-]+' <<<"$help" | sed 's/^  //' | grep -E "^$1" | sort | tr '\n' ' '; }
for start in --scr --key --d --n; do
  expect_completion "$(help_options "$start")" "$start"
done
expect_completion "$work/folders/sub $work/folders/subtle " --drive c = "$work/folders/su"
expect_completion "$work/folders/keys.txt " --keys-file "$work/folders/k"
expect_completion "$work/folders/sub $work/folders/subtle " --screenshot-dir "$work/folders/"
expect_completion "amber green lcd theme white " --palette ""
expect_completion "" --once -- ""
expect_completion "$work/folders/keys.txt " --check "$work/folders/k"
expect_completion "$(help_options --c)" --check --c

echo "== the zsh completion and the desktop entry"
if command -v zsh >/dev/null; then
  zsh -n "$moved/share/zsh/vendor-completions/_quolex" || fail "the zsh completion does not parse"
fi
grep -qx "Terminal=false" "$moved/share/applications/quolex.desktop" || fail "the desktop entry would open a terminal"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$moved/share/applications/quolex.desktop" || fail "the desktop entry does not validate"
fi

echo "== the Debian package"
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 \
  || fail "cpack failed: $(cat "$work/cpack.log")"
deb="$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n 1)"
if [ -z "$deb" ]; then
  fail "cpack made no .deb"
else
  listing="$(dpkg-deb -c "$deb")"
  for file in "${files[@]}"; do
    grep -qF "./usr/$file" <<<"$listing" || fail "the package does not hold /usr/$file"
  done
  depends="$(dpkg-deb -f "$deb" Depends)"
  for library in libc6 libpng16-16 zlib1g libstdc++6; do
    grep -qxF "$library" <<<"$(sed 's/, /\n/g; s/ (/\n/g; s/ | /\n/g' <<<"$depends")" || fail "the package's Depends lacks $library: $depends"
  done
  grep -q "libsdl2" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the package does not recommend SDL2"
  grep -q "libsdl2" <<<"$depends" && fail "the package depends on SDL2, which the window loads only when asked"
  grep -q "libical3" <<<"$(dpkg-deb -f "$deb" Recommends)" || fail "the package does not recommend libical"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "Every check passed."
