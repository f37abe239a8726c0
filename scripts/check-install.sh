#!/usr/bin/env bash
# Installs a build into a fresh prefix, moves the prefix, and starts the installed game
# headless from there, so the installed game needs nothing of the build or source tree.
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail
build_dir="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() {
  echo "check-install: $*" >&2
  exit 1
}

cmake --install "$build_dir" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/moved"
prefix="$work/moved"
for file in bin/bikegame share/applications/bikegame.desktop share/icons/hicolor/scalable/apps/bikegame.svg \
  share/bikegame/scenes/Loading.json share/bikegame/Resources/QmConfig/configs.json \
  share/bikegame/Audio/01_click.wav share/bikegame/platforms/android/java_side_config.json \
  share/bikegame/platforms/minigame/minigame_config.json share/bikegame/Icons/bikegame.png \
  share/icons/hicolor/128x128/apps/bikegame.png share/man/man6/bikegame.6; do
  [ -f "$prefix/$file" ] || fail "$file was not installed"
done
links="$(find "$prefix" -type l)"
[ -z "$links" ] || fail "the installed tree has links into the build: $links"
grep -qx 'Exec=bikegame' "$prefix/share/applications/bikegame.desktop" || fail "desktop entry without Exec=bikegame"
grep -qx 'Icon=bikegame' "$prefix/share/applications/bikegame.desktop" || fail "desktop entry without Icon=bikegame"
grep -qx 'Name=Moto Adventure' "$prefix/share/applications/bikegame.desktop" || fail "desktop entry not named Moto Adventure"
version="$("$prefix/bin/bikegame" --version)" || fail "--version failed"
[[ "$version" == "bikegame (Moto Adventure) "* ]] || fail "--version printed \"$version\""
grep -q "^\.TH BIKEGAME 6 .*${version##* }" "$prefix/share/man/man6/bikegame.6" || fail "the manual page is not of version ${version##* }"

cd "$work"
run() { "$prefix/bin/bikegame" --headless --frames 30 --store "$work/store.db" "$@"; }
report="$(run --scene TestTrack --platform android-sim 2>"$work/stderr")" || fail "the installed game failed: $(cat "$work/stderr")"
grep -q '"scene": "TestTrack"' <<<"$report" || fail "no TestTrack in the report: $report"
grep -q '"bike":' <<<"$report" || fail "no bike on the test track: $report"
if grep -q 'cannot read' <<<"$report"; then fail "a settings file was not found: $report"; fi

# An edited copy of the assets runs without a rebuild.
cp -r "$prefix/share/bikegame" "$work/edited"
run --scene Loading --assets "$work/edited" >/dev/null 2>&1 || fail "--assets with a copy of the assets failed"
if run --scene Loading --assets "$work/no-such-folder" >/dev/null 2>&1; then fail "--assets with no assets ran"; fi
echo "check-install: the game installed into a prefix runs from it after the prefix moved"
