#!/bin/sh
# Stands in for the solver shell in end-to-end tests. It records, in files
# beside itself, that it ran, its arguments (one a line) and its standard
# input; when the file "hold_until" beside it names a path, waits (at most a
# minute) until that path exists; copies the file "solution" beside it, when
# there is one, to the solution file in the current folder; and ends as the
# file "end_with" beside it says: an exit status, "segv" to be ended by
# SIGSEGV, or "interrupt" to send SIGINT to its whole process group as Ctrl-C
# at a terminal does. Without that file it exits 0.
here=$(dirname "$0")
: > "$here/solver_ran"
: > "$here/solver_argv"
for arg in "$@"; do
  printf '%s\n' "$arg" >> "$here/solver_argv"
done
cat > "$here/solver_stdin"
echo "stand-in solver ran"
if [ -f "$here/hold_until" ]; then
  flag=$(cat "$here/hold_until")
  waited=0
  while [ ! -e "$flag" ] && [ "$waited" -lt 6000 ]; do
    sleep 0.01
    waited=$((waited + 1))
  done
fi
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
if [ "$end_with" = interrupt ]; then
  kill -INT 0
fi
exit "$end_with"
