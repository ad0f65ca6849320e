#!/usr/bin/env bash
# Builds the Debian packages the way `make package` does, in a build folder
# of their own, unpacks them with dpkg-deb (never installs them) and checks
# their control fields, file lists, permissions and compressed pages; then
# runs the unpacked tool in an empty folder, and lintian where it is installed.
#
# Usage: check_packages.sh SOURCE_DIR WORK_DIR GENERATOR VERSION
set -euo pipefail
# A command that fails outside a check ends the script; say which.
trap 'echo "check_packages.sh: line $LINENO: a command ended with status $?" >&2' ERR

source_dir=$1
work=$2
generator=$3
version=$4

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

build="$work/build"
debs="$work/debs"
rm -rf "$debs" "$work/unpacked" "$work/run"
mkdir -p "$debs" "$work/unpacked" "$work/run"

cmake -S "$source_dir" -B "$build" -G "$generator" -DMRD_PACKAGE_BUILD=ON >/dev/null
cmake --build "$build" -j 4 >/dev/null
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$debs" >/dev/null

arch=$(dpkg --print-architecture)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null)
programs=min-reaction-damage
dev=libmin-reaction-damage-dev
declare -A deb=([$programs]="$debs/${programs}_${version}_${arch}.deb"
                [$dev]="$debs/${dev}_${version}_${arch}.deb")
for package in "${!deb[@]}"; do
  [ -f "${deb[$package]}" ] || { echo "FAIL: no ${deb[$package]}; cpack made: $(ls "$debs")" >&2; exit 1; }
done

# Control fields: package, field, and an extended regular expression that the
# field's first line matches.
fields=(
  "$programs|Package|^$programs$"
  "$programs|Version|^$version$"
  "$programs|Architecture|^$arch$"
  "$programs|Section|^science$"
  "$programs|Priority|^optional$"
  "$programs|Maintainer|^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$"
  "$programs|Depends|(^|, )libc6 "
  "$programs|Depends|(^|, )libglpk[0-9]+ "
  "$programs|Depends|(^|, )libstdc\+\+6 "
  "$programs|Description|^solves "
  "$dev|Package|^$dev$"
  "$dev|Version|^$version$"
  "$dev|Architecture|^$arch$"
  "$dev|Section|^libdevel$"
  "$dev|Priority|^optional$"
  "$dev|Depends|^$"
  "$dev|Description|development files$"
)
for entry in "${fields[@]}"; do
  IFS='|' read -r package field pattern <<<"$entry"
  # A description's summary is its first line. Cut here rather than by head
  # in a pipe: under pipefail, dpkg-deb writing after head has gone ended
  # the script by SIGPIPE, silently, now and then.
  value=$(dpkg-deb -f "${deb[$package]}" "$field")
  value=${value%%$'\n'*}
  [[ "$value" =~ $pattern ]] || fail "$package: $field is '$value', which does not match '$pattern'"
done

# Every file of each package, with its mode; folders are 0755 and everything
# is owned by root.
expected_programs="-rwxr-xr-x usr/bin/min_reaction_damage
-rwxr-xr-x usr/bin/mipshell
-rwxr-xr-x usr/libexec/mipshell/mipshell-cbc
-rwxr-xr-x usr/libexec/mipshell/mipshell-clp
-rw-r--r-- usr/share/doc/$programs/README.md
-rw-r--r-- usr/share/doc/$programs/changelog.gz
-rw-r--r-- usr/share/doc/$programs/copyright
-rw-r--r-- usr/share/man/man1/min_reaction_damage.1.gz
-rw-r--r-- usr/share/man/man1/mipshell.1.gz"
expected_dev="-rw-r--r-- usr/include/min_reaction_damage/common/types.h
-rw-r--r-- usr/include/min_reaction_damage/main/command_script.h
-rw-r--r-- usr/include/min_reaction_damage/model/lp_writer.h
-rw-r--r-- usr/include/min_reaction_damage/results/result_tables.h
-rw-r--r-- usr/include/min_reaction_damage/results/vector_helpers.h
-rw-r--r-- usr/include/min_reaction_damage/solver/objective_value.h
-rw-r--r-- usr/include/min_reaction_damage/solver/solution_variables.h
-rw-r--r-- usr/lib/$multiarch/cmake/min_reaction_damage/min_reaction_damageConfig.cmake
-rw-r--r-- usr/lib/$multiarch/cmake/min_reaction_damage/min_reaction_damageConfigVersion.cmake
-rw-r--r-- usr/lib/$multiarch/cmake/min_reaction_damage/min_reaction_damageTargets-release.cmake
-rw-r--r-- usr/lib/$multiarch/cmake/min_reaction_damage/min_reaction_damageTargets.cmake
-rw-r--r-- usr/lib/$multiarch/libmin_reaction_damage.a
-rw-r--r-- usr/lib/$multiarch/pkgconfig/min_reaction_damage.pc
-rw-r--r-- usr/share/doc/$dev/README.md
-rw-r--r-- usr/share/doc/$dev/changelog.gz
-rw-r--r-- usr/share/doc/$dev/copyright"
declare -A expected=([$programs]="$expected_programs" [$dev]="$expected_dev")
for package in "${!deb[@]}"; do
  listing=$(dpkg-deb -c "${deb[$package]}")
  files=$(awk '$1 !~ /^d/ { sub(/^\.\//, "", $6); print $1, $6 }' <<<"$listing" | LC_ALL=C sort -k2,2)
  if [ "$files" != "${expected[$package]}" ]; then
    fail "$package: files differ from the expected list:"
    diff <(echo "${expected[$package]}") <(echo "$files") >&2 || true
  fi
  bad_dirs=$(awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' <<<"$listing")
  [ -z "$bad_dirs" ] || fail "$package: folders not 0755: $bad_dirs"
  not_root=$(awk '$2 != "root/root"' <<<"$listing")
  [ -z "$not_root" ] || fail "$package: entries not owned by root: $not_root"
  dpkg-deb -x "${deb[$package]}" "$work/unpacked"
done
root="$work/unpacked"

# Compressed files: gzip without a stored name or time stamp (bytes 3 and 4
# to 7 of the header), and the same text as their sources.
compressed=(
  "usr/share/man/man1/min_reaction_damage.1.gz|$source_dir/man/min_reaction_damage.1"
  "usr/share/man/man1/mipshell.1.gz|$source_dir/man/mipshell.1"
  "usr/share/doc/$programs/changelog.gz|$source_dir/cmake/debian/changelog"
  "usr/share/doc/$dev/changelog.gz|$source_dir/cmake/debian/changelog"
)
for entry in "${compressed[@]}"; do
  IFS='|' read -r file original <<<"$entry"
  [ -f "$root/$file" ] || continue  # already reported as missing
  header=$(od -An -tx1 -j3 -N5 "$root/$file" | tr -d ' \n')
  [ "$header" = "0000000000" ] || fail "$file: gzip header keeps a name or time stamp ($header)"
  cmp -s <(gzip -dc "$root/$file") "$original" || fail "$file: does not decompress to $original"
done

# No installed header includes Boost, which the -dev package does not pull in.
boost_headers=$(grep -rl 'boost' "$root/usr/include" || true)
[ -z "$boost_headers" ] || fail "installed headers include Boost: $boost_headers"

# The pkg-config file points into the unpacked tree, wherever that lies.
pc_dir="$root/usr/lib/$multiarch/pkgconfig"
if [ -f "$pc_dir/min_reaction_damage.pc" ]; then
  libdir=$(PKG_CONFIG_PATH="$pc_dir" PKG_CONFIG_LIBDIR="$pc_dir" \
    pkg-config --variable=libdir min_reaction_damage)
  [ -f "$libdir/libmin_reaction_damage.a" ] || fail "pkg-config libdir '$libdir' has no library"
fi

# The unpacked tool in an empty folder: it finds mipshell beside itself.
expected_report="getsol 0row: R10
getsol 1row: R20
getsol 2row: R31
getsol 0row: C11
getsol 1row: C71
getsol 2row: C20
getsol 3row: C61
getsol 4row: C40
getsol 5row: C50
getsol 6row: C81
getsol 7row: C91
getsol 8row: C31"
set +e
report=$(cd "$work/run" && "$root/usr/bin/min_reaction_damage" 2>"$work/run.stderr")
status=$?
set -e
[ "$status" -eq 0 ] || fail "the unpacked tool exited with $status: $(cat "$work/run.stderr")"
[ "$(head -n -1 <<<"$report")" = "$expected_report" ] || fail "the unpacked tool reported:
$report"
[[ "$(tail -n 1 <<<"$report")" =~ ^It\ took\ me\ [0-9]+\ clicks\ \([0-9]+\.[0-9]{6}\ seconds\)\.$ ]] ||
  fail "the unpacked tool's last line is not the timing line: $(tail -n 1 <<<"$report")"
for file in min_reaction_damage.lp cplexcomp cplexlog min_reaction_damage_sol; do
  [ -f "$work/run/$file" ] || fail "the unpacked tool left no $file"
done

# The unpacked shell finds the CBC engine's program in its libexec folder.
cbc_log=$(cd "$work/run" && printf 'set engine cbc\nread min_reaction_damage.lp\nopt\nquit\n' |
  "$root/usr/bin/mipshell" 2>&1) || true
grep -qx 'Integer optimal solution found; objective 3.' <<<"$cbc_log" ||
  fail "the unpacked mipshell did not solve with CBC:
$cbc_log"
# And the CLP engine's, on an LP.
printf 'minimize\n obj: x + y\nsubject to\n c: x + 2 y >= 4\nend\n' >"$work/run/lp.lp"
clp_log=$(cd "$work/run" && printf 'set engine clp\nread lp.lp\nopt\nquit\n' |
  "$root/usr/bin/mipshell" 2>&1) || true
grep -qx 'Optimal solution found; objective 2.' <<<"$clp_log" ||
  fail "the unpacked mipshell did not solve with CLP:
$clp_log"

if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "${deb[@]}" || fail "lintian reports errors or warnings"
else
  echo "lintian is not installed; the packages were not linted"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "both packages checked: ${deb[*]}"
