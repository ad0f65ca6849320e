#!/usr/bin/env bash
# Builds the caller in CONSUMER_SOURCE with the compiler and pkg-config alone
# (no CMake) against an installed prefix, and runs it; then does the same with
# the prefix moved elsewhere, which the pkg-config file must follow. The flags
# must not reach a header through its path inside the package's folder.
#
# Usage: pkg_config_consumer.sh PREFIX PC_SUBDIR CONSUMER_SOURCE WORK_DIR [CXXFLAGS...]
set -euo pipefail

prefix=$1
pc_subdir=$2
consumer=$3
work=$4
shift 4
extra_flags=("$@")

rm -rf "$work"
mkdir -p "$work"
cp -a "$prefix" "$work/moved"

failures=0
for root in "$prefix" "$work/moved"; do
  pc_dir="$root/$pc_subdir"
  export PKG_CONFIG_PATH="$pc_dir" PKG_CONFIG_LIBDIR="$pc_dir"
  # The include and library folders lie in this tree, not where it was built.
  for variable in includedir libdir; do
    value=$(pkg-config --variable="$variable" min_reaction_damage)
    resolved=$(cd "$value" 2>/dev/null && pwd -P) || resolved="(missing: $value)"
    case "$resolved" in
      "$(cd "$root" && pwd -P)"/*) ;;
      *)
        echo "FAIL: $root: $variable is $resolved, outside the tree" >&2
        failures=$((failures + 1))
        ;;
    esac
  done
  run="$work/run-$(basename "$root")"
  mkdir -p "$run"
  # shellcheck disable=SC2046  # pkg-config's output is a list of words
  c++ -std=c++17 "${extra_flags[@]}" -o "$run/consumer" "$consumer" \
    $(pkg-config --cflags --libs min_reaction_damage)
  if ! (cd "$run" && ./consumer); then
    echo "FAIL: the caller built against $root failed" >&2
    failures=$((failures + 1))
  fi
  # Only the one include root is on the path: a header can be reached by its
  # installed name alone, not by the layout inside the package's folder.
  echo '#include "common/types.h"' >"$run/inside.cc"
  # shellcheck disable=SC2046
  if c++ -std=c++17 -fsyntax-only "$run/inside.cc" $(pkg-config --cflags min_reaction_damage) \
    2>/dev/null; then
    echo "FAIL: $root: the flags reach headers by their path inside the package's folder" >&2
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "the caller builds and runs with pkg-config, in place and moved"
