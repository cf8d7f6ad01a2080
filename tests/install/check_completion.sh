#!/usr/bin/env bash
# Loads the generated bash completion script into a clean bash (no completion package, no start-up
# files) and completes as bash does on Tab: option names, keyword values of --name=value (as the
# three words bash makes of it while "=" breaks words, and as one word), the output formats of -c,
# and the files and folders of -i and -o in a small folder.
#   check_completion.sh <completion script>
set -uo pipefail
script=$(realpath "$1")
[ -f "$script" ] || { echo "FAIL: no completion script at $1"; exit 1; }
work=$(mktemp -d "${TMPDIR:-/tmp}/lumadex-completion.XXXXXX")
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir scans sub
touch a.pcx B.PCX list.txt names.LST notes.doc scans/c.pcx
failures=0

# The script loads without a word on standard error and registers itself for lumadex.
load_errors=$(bash --norc --noprofile -c 'source "$1" && complete -p lumadex' _ "$script" 2>&1 >/dev/null)
registered=$(bash --norc --noprofile -c 'source "$1" && complete -p lumadex' _ "$script" 2>/dev/null)
[ -z "$load_errors" ] || { echo "FAIL: loading the script prints: $load_errors"; failures=$((failures + 1)); }
[ "$registered" = "complete -F _lumadex lumadex" ] || {
  echo "FAIL: the script registers \"$registered\""
  failures=$((failures + 1))
}

# check "<wanted, blank-separated>" "<unwanted>" word...: completes the last word of the line.
check() {
  local wanted=$1 unwanted=$2 candidates word
  shift 2
  candidates=$(bash --norc --noprofile -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1))
    _lumadex 2>/dev/null; printf "%s\n" "${COMPREPLY[@]}"' _ "$script" "$@")
  for word in $wanted; do
    grep -qxF -- "$word" <<<"$candidates" || { echo "FAIL: [$*] does not offer $word (offers: $(echo $candidates))"; failures=$((failures + 1)); }
  done
  for word in $unwanted; do
    grep -qxF -- "$word" <<<"$candidates" && { echo "FAIL: [$*] offers $word"; failures=$((failures + 1)); }
  done
}

#     wanted                          unwanted            the words of the line, the last one completed
check "--jpg-chroma= --jpg-quality="  "--width="          lumadex --jpg-
check "--greyscale"                   "--greyscale="      lumadex --greys
check "--input= --output= -i -o"      ""                  lumadex -
check "--dry-run --skip-existing"     ""                  lumadex -i a.pcx --
check "none low medium high"          "pixels"            lumadex --jpg-chroma =
check "medium"                        "low"               lumadex --jpg-chroma = me
check "--jpg-chroma=medium"           ""                  lumadex --jpg-chroma=me
check "percent"                       "pixels"            lumadex -i a.pcx --WIDTH-UNIT = PER
check "jpg"                           ""                  lumadex -i a.pcx -c ""
check "a.pcx B.PCX list.txt names.LST scans sub" "notes.doc" lumadex -i ""
check "B.PCX scans"                   "notes.doc"         lumadex -i a.pcx ""
check "scans/c.pcx"                   ""                  lumadex -q -i a.pcx scans/
check "scans sub"                     "a.pcx list.txt"    lumadex -i a.pcx -o ""
check "scans sub"                     "a.pcx"             lumadex -i a.pcx --output = ""
check "list.txt"                      "a.pcx"             lumadex --profile = li

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "bash completion: all checks passed"
