#!/usr/bin/env bash
# Lints both manual pages with groff's warnings on, checks that each has the
# sections a manual page is expected to have, and that mipshell(1) describes
# exactly the commands that `mipshell --help` lists, in the same order.
#
# Usage: man_pages.sh MAN_DIR MIPSHELL
set -euo pipefail

man_dir=$1
mipshell=$2
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

render() { groff -man -Tascii -P-cbou "$1" 2>/dev/null; }

sections=(NAME SYNOPSIS DESCRIPTION FILES "EXIT STATUS" EXAMPLES "SEE ALSO")
for page in min_reaction_damage.1 mipshell.1; do
  file="$man_dir/$page"
  if ! warnings=$(groff -ww -z -man "$file" 2>&1) || [ -n "$warnings" ]; then
    fail "$page: groff -ww: ${warnings:-exit status not 0}"
  fi
  text=$(render "$file")
  for section in "${sections[@]}"; do
    grep -qx "$section" <<<"$text" || fail "$page: no $section section"
  done
done

# The help's command synopses ("  read FILE [lp]     load ...") against the
# tags of the COMMANDS section of the rendered page ("       read file [lp]",
# or "       help   list the commands." where the tag fits in the indent).
help_commands=$("$mipshell" --help | sed -n '/^Commands:/,$p' |
  awk -F '  +' '/^  [a-z]/ { print $2 }')
page_commands=$(render "$man_dir/mipshell.1" | sed -n '/^COMMANDS$/,/^[A-Z]/p' |
  awk -F '  +' '/^       [^ ]/ { print $2 }')
[ -n "$help_commands" ] || fail "mipshell --help lists no commands"
if [ "${help_commands,,}" != "${page_commands,,}" ]; then
  fail "mipshell(1) COMMANDS do not match mipshell --help:"
  diff <(echo "${help_commands,,}") <(echo "${page_commands,,}") >&2 || true
fi

[ "$failures" -eq 0 ] || exit 1
echo "both manual pages lint clean and mipshell(1) lists every command"
