#!/bin/sh
# Stands in for the solver shell in end-to-end tests. It records, in files
# beside itself, that it ran, its arguments (one a line) and its standard
# input; copies the file "solution" beside it, when there is one, to the
# solution file in the current folder; and ends as the file "end_with" beside
# it says: an exit status, or "segv" to be ended by SIGSEGV. Without that
# file it exits 0.
here=$(dirname "$0")
: > "$here/solver_ran"
: > "$here/solver_argv"
for arg in "$@"; do
  printf '%s\n' "$arg" >> "$here/solver_argv"
done
cat > "$here/solver_stdin"
echo "stand-in solver ran"
if [ -f "$here/solution" ]; then
  cp "$here/solution" min_reaction_damage_sol
fi
end_with=0
if [ -f "$here/end_with" ]; then
  end_with=$(cat "$here/end_with")
fi
if [ "$end_with" = segv ]; then
  kill -SEGV $$
fi
exit "$end_with"
