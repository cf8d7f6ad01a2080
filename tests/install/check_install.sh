#!/usr/bin/env bash
# Installs a build folder into a temporary root (DESTDIR, prefix /usr) and checks the result: the
# layout, the desktop entry and metainfo as their validators see them, the icons at their sizes,
# the manual page as man shows it, the bash completion script, and the installed program run
# through its symbolic link.
#   check_install.sh <build folder> <source folder>
set -euo pipefail
build=$1
source=$2
root=$(mktemp -d "${TMPDIR:-/tmp}/lumadex-install.XXXXXX")
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
usr=$root/usr
id=example.quillon.lumadex

# The program folder and the command.
[ -x "$usr/lib/lumadex/lumadex" ] || fail "usr/lib/lumadex/lumadex missing or not executable"
for module in lumadex-gui.so lumadex-net.so; do
  [ -f "$usr/lib/lumadex/$module" ] || fail "usr/lib/lumadex/$module missing"
  [ -x "$usr/lib/lumadex/$module" ] && fail "$module is executable"
done
[ -L "$usr/bin/lumadex" ] || fail "usr/bin/lumadex is not a symbolic link"
[ "$(readlink "$usr/bin/lumadex")" = ../lib/lumadex/lumadex ] || fail "usr/bin/lumadex points to $(readlink "$usr/bin/lumadex")"
for theme in "$build"/gfx/*.zip; do
  [ -e "$theme" ] || continue
  [ -f "$usr/lib/lumadex/gfx/$(basename "$theme")" ] || fail "theme $(basename "$theme") not installed"
done

# Desktop entry, metainfo, manual page, manual, documents.
desktop=$usr/share/applications/$id.desktop
metainfo=$usr/share/metainfo/$id.metainfo.xml
for file in "$desktop" "$metainfo" "$usr/share/man/man1/lumadex.1.gz" "$usr/share/lumadex/manual/index.html" \
            "$usr/share/doc/lumadex/copyright" "$usr/share/doc/lumadex/changelog.gz" \
            "$usr/share/icons/hicolor/scalable/apps/$id.svg" "$usr/share/bash-completion/completions/lumadex"; do
  [ -f "$file" ] || fail "${file#"$root"/} missing"
done
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
grep -qx 'Exec=lumadex %F' "$desktop" || fail "desktop entry: no Exec=lumadex %F"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry: no Icon=$id"
appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli rejects the metainfo"

# Icons: each PNG is square at the size its folder names (width and height from the IHDR chunk).
for size in 16 24 32 48 64 128 256; do
  png=$usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  if [ ! -f "$png" ]; then fail "icon ${size}x${size} missing"; continue; fi
  dimensions=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dimensions" = "${size}x${size}" ] || fail "icon ${size}x${size} is $dimensions"
done

# The manual page: readable by man without warnings, with every option and the README's examples.
page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man --warnings -E UTF-8 -l "$usr/share/man/man1/lumadex.1.gz" 2>"$root/man-warnings") || fail "man cannot show the page"
[ -s "$root/man-warnings" ] && fail "man warns: $(cat "$root/man-warnings")"
for expected in '--input=FILE' '--quiet' '--jpg-quality=NUM' '--wm-image-size=WORD' '--no-subfolders' \
                '--profile=FILE' 'lumadex -i picture.pcx --profile=web.ini' '--jobs=N' '--dry-run' \
                '--skip-existing' '--memory=SIZE' 'EXIT STATUS'; do
  grep -qF -- "$expected" <<<"$page" || fail "manual page lacks $expected"
done

# The installed program through its link: the version, then a conversion into a relative -o
# folder, which is taken below the program folder the link points to.
export XDG_RUNTIME_DIR=$root/runtime XDG_CONFIG_HOME=$root/config
mkdir -p "$XDG_RUNTIME_DIR" "$usr/lib/lumadex/converted" "$root/work"
[ "$("$usr/bin/lumadex" -v)" = 2.7 ] || fail "lumadex -v through the link does not print 2.7"
cp "$source/resources/sample/testcard.pcx" "$root/work/"
(cd / && "$usr/bin/lumadex" -q -i "$root/work/testcard.pcx" -o converted) || fail "conversion failed to run"
[ -s "$usr/lib/lumadex/converted/testcard.jpg" ] || fail "relative -o did not write usr/lib/lumadex/converted/testcard.jpg"
[ -e "$root/work/converted" ] && fail "relative -o was taken below the working folder"

# The thumbnailer entry, run through its Exec line as a file manager does, with the installed
# program found on the path.
thumbnailer=$usr/share/thumbnailers/lumadex.thumbnailer
if [ -f "$thumbnailer" ]; then
  exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
  [ "$exec_line" = 'lumadex --thumbnail %i %o %s' ] || fail "thumbnailer: Exec=$exec_line"
  read -r -a words <<<"$exec_line"
  command=()
  for word in "${words[@]}"; do
    case $word in
      %i) command+=("$root/work/testcard.pcx") ;;
      %o) command+=("$root/work/thumbnail.png") ;;
      %s) command+=(128) ;;
      *) command+=("$word") ;;
    esac
  done
  (cd / && PATH="$usr/bin:$PATH" "${command[@]}") || fail "thumbnailer: the Exec line failed"
  [ "$(head -c 8 "$root/work/thumbnail.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "thumbnailer: no PNG written"
else
  fail "usr/share/thumbnailers/lumadex.thumbnailer missing"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "installed layout: all checks passed"
