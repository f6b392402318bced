#!/usr/bin/env bash
# The recipe "a menu of your own" in docs/CONFIG.md works as written: its
# commands, word for word, run by sh in an empty home folder, with quolex on
# the PATH, no desktop and no terminal.
# Usage: config_recipe_test.sh QUOLEX SOURCE_DIR
set -u
quolex="$1"
page="$2/docs/CONFIG.md"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mapfile -t commands < <(awk '/^```sh$/ { inside = 1; next } inside && /^```$/ { exit } inside { print }' "$page")
[ "${#commands[@]}" -eq 3 ] || fail "CONFIG.md's recipe has ${#commands[@]} commands, not 3: ${commands[*]}"

home="$scratch/home"
mkdir "$home"
mkdir "$scratch/bin"
ln -s "$quolex" "$scratch/bin/quolex"
# Runs one line of the recipe as a user's shell would: status, output, errors.
run() {
  status=0
  env -i HOME="$home" PATH="$scratch/bin:/usr/bin:/bin" LANG=C.UTF-8 sh -c "$1" \
    </dev/null >"$scratch/out" 2>"$scratch/err" || status=$?
}

run "${commands[0]}"
[ "$status" -eq 0 ] || fail "'${commands[0]}' ended with $status: $(cat "$scratch/err")"
for file in QUOLEX.INI _DAT/SETUP.ENV _DAT/START.PCX; do
  [ -f "$home/palmtop/$file" ] || fail "'${commands[0]}' made no $file"
done

run "${commands[1]}"
[ "$status" -eq 0 ] || fail "'${commands[1]}' ended with $status: $(cat "$scratch/out" "$scratch/err")"
[ "$(cat "$scratch/out")" = "$home/palmtop/QUOLEX.INI: no problems found" ] \
  || fail "'${commands[1]}' found problems: $(cat "$scratch/out")"

# Without a terminal or a desktop there is nothing to draw on: it says so
# (status 2) and how to run headless. Run so, with no keys to type it ends
# (124) where the menu first waits for one: the menu stood.
run "${commands[2]}"
[ "$status" -eq 2 ] || fail "'${commands[2]}' ended with $status: $(cat "$scratch/err")"
grep -qF -- "--display none" "$scratch/err" || fail "'${commands[2]}' said: $(cat "$scratch/err")"
run "${commands[2]} --display none"
[ "$status" -eq 124 ] || fail "'${commands[2]} --display none' ended with $status: $(cat "$scratch/err")"
[ ! -s "$scratch/err" ] || fail "'${commands[2]} --display none' wrote to standard error: $(cat "$scratch/err")"
[ ! -e "$home/.local" ] || fail "the recipe made the default drive in the home folder"

# A second --new-drive on the same folder refuses, and leaves the menu as it was.
cp "$home/palmtop/QUOLEX.INI" "$scratch/menu-before"
run "${commands[0]}"
[ "$status" -eq 2 ] || fail "a second '${commands[0]}' ended with $status"
grep -qF "not empty" "$scratch/err" || fail "a second '${commands[0]}' said: $(cat "$scratch/err")"
cmp -s "$scratch/menu-before" "$home/palmtop/QUOLEX.INI" || fail "a second '${commands[0]}' changed the menu"
# The commands --new-drive prints run as printed, even for a folder whose
# name a shell would split.
run "quolex --new-drive \"\$HOME/it's mine\""
[ "$status" -eq 0 ] || fail "--new-drive on a folder with a blank and a quote ended with $status: $(cat "$scratch/err")"
check_line="$(sed -n 's/^  check it:  //p' "$scratch/out")"
run "$check_line"
if [ "$status" -ne 0 ] || ! grep -qF "it's mine/QUOLEX.INI: no problems found" "$scratch/out"; then
  fail "the printed '$check_line' ended with $status: $(cat "$scratch/out" "$scratch/err")"
fi
echo "the recipe works"
