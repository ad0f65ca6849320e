#!/usr/bin/env bash
# Lints both manual pages with groff's warnings on, checks that each has the
# sections a manual page is expected to have, that mipshell(1) describes
# exactly the commands that `mipshell --help` lists, in the same order, and
# that what the pages show of a run (the report, the command script, the
# overwrite question, a solution line) is what a run in WORK_DIR gives.
#
# Usage: man_pages.sh MAN_DIR TOOL MIPSHELL WORK_DIR
set -euo pipefail

man_dir=$1
tool=$2
mipshell=$3
work=$4
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

render() { groff -man -Tascii -P-cbou "$1" 2>/dev/null; }
# The lines of a rendered page without their indentation.
flat() { render "$1" | sed 's/^ *//'; }
# Whether the lines of $2 occur one after the other among the lines of $1.
holds_lines() { [[ $'\n'"$1"$'\n' == *$'\n'"$2"$'\n'* ]]; }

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

# A run of the tool, then the solver shell asked to write over its solution.
rm -rf "$work"
mkdir -p "$work"
report=$(cd "$work" && "$tool" | grep '^getsol ') || fail "the tool failed in $work"
tool_page=$(flat "$man_dir/min_reaction_damage.1")
mipshell_page=$(flat "$man_dir/mipshell.1")
holds_lines "$tool_page" "$report" || fail "min_reaction_damage(1) does not show the report:
$report"
holds_lines "$tool_page" "$(cat "$work/cplexcomp")" ||
  fail "min_reaction_damage(1) does not show the command script: $(cat "$work/cplexcomp")"
solution_line=$(grep '<variable name="TR1"' "$work/min_reaction_damage_sol" | sed 's/^ *//') ||
  fail "the tool's solution has no variable TR1"
holds_lines "$mipshell_page" "$solution_line" ||
  fail "mipshell(1) does not show the solution line $solution_line"
question=$(cd "$work" && printf 'read min_reaction_damage.lp\nopt\nwrite min_reaction_damage_sol\nn\n' |
  "$mipshell" | grep -o "File 'min_reaction_damage_sol' exists; overwrite? (y/n)") ||
  fail "mipshell asked no overwrite question"
question=${question//min_reaction_damage_sol/FILE}
holds_lines "$mipshell_page" "$question" || fail "mipshell(1) does not show the question $question"

[ "$failures" -eq 0 ] || exit 1
echo "both manual pages lint clean and mipshell(1) lists every command"
