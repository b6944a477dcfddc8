#!/usr/bin/env bash
# Checks what the shared libraries export: no library hands out an Open CASCADE symbol (an engine
# class, template instance or inline function that leaked through), and the connector exports
# only its public names, a few hundred symbols at most; a shipped kernel holds no test hook.
#
# Usage: check_exports.sh --occt-include DIR [--connector LIB --public DIR --mark MACRO]
#                         [--max-connector N] [--no-hooks LIB] LIB...
#        check_exports.sh --tree BUILD_DIR    (the libraries of a release tree, the engine's
#                                               headers under /usr/include/opencascade)
#        check_exports.sh --lib-dir DIR       (the same of the shipped libraries in one folder,
#                                               as the `shipped` target lays them out)
#   --occt-include  Open CASCADE's header folder: its package names (the part of each header's
#                   name before the first '_') say which names are the engine's
#   --connector     the connector library (libxgeneric.so), checked for its public names too
#   --public, --mark  the connector's public header folder and its export mark: the classes and
#                   functions declared there with the mark are its public names. Each function
#                   the connector defines and exports must be one of them, or a member of one;
#                   what it exports besides are the weak copies of header code that every library
#                   holds (standard templates, the platform classes' type information)
#   --max-connector the most symbols the connector may export (default 600)
#   --no-hooks      a kernel library that must hold none of the kernel's test hooks: no symbol,
#                   exported or inner, of the hooks' namespaces (zilkmil::test, zilkmil::testing)
#                   nor the hook each kernel call passes through (zilkmil::core::TakeInjectedResult).
#                   --tree and --lib-dir check their libzilkmil so.
# Prints one line per fault and exits 1 when there is any.
set -euo pipefail

occt_include=
connector=
public_dir=
mark=
max_connector=600
libs=()
hookless=()
while [ $# -gt 0 ]; do
  case "$1" in
    --occt-include) occt_include=$2; shift 2 ;;
    --connector) connector=$2; libs+=("$2"); shift 2 ;;
    --max-connector) max_connector=$2; shift 2 ;;
    --public) public_dir=$2; shift 2 ;;
    --mark) mark=$2; shift 2 ;;
    --no-hooks) hookless+=("$2"); libs+=("$2"); shift 2 ;;
    --tree | --lib-dir)
      mode=$1
      tree=$2; shift 2
      root=$(cd "$(dirname "$0")/.." && pwd)
      occt_include=${occt_include:-/usr/include/opencascade}
      public_dir=$root/xgeneric/include/xgeneric
      mark=XGENERIC_API
      if [ "$mode" = --tree ]; then
        connector=$tree/xgeneric/libxgeneric.so
        libs+=("$connector")
        for lib in zilkbase/libzilkbase gk/libgk dravo/libdravo peer/libzilkpeer; do
          libs+=("$tree/platform/$lib.so")
        done
        hookless+=("$tree/platform/zilkmil/libzilkmil.so")
      else
        connector=$tree/libxgeneric.so
        libs+=("$connector")
        for lib in libzilkbase libgk libdravo libzilkpeer; do
          libs+=("$tree/$lib.so")
        done
        hookless+=("$tree/libzilkmil.so")
      fi
      libs+=("${hookless[-1]}")
      ;;
    --*) echo "check_exports.sh: unknown argument '$1'" >&2; exit 2 ;;
    *) libs+=("$1"); shift ;;
  esac
done
if [ -z "$occt_include" ] || [ ! -d "$occt_include" ] || [ ${#libs[@]} -eq 0 ] ||
  { [ -n "$connector" ] && { [ ! -d "$public_dir" ] || [ -z "$mark" ]; }; }; then
  echo "usage: check_exports.sh --occt-include DIR [--connector LIB --public DIR --mark MACRO]" \
    "[--max-connector N] [--no-hooks LIB] LIB..." >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The engine's package names: Standard, TopoDS, Geom, gp, NCollection, BRepTools...; and its
# namespace.
{
  find "$occt_include" -maxdepth 1 -name '*.hxx' -printf '%f\n' | sed 's/\.hxx$//; s/_.*//'
  echo opencascade
} | sort -u > "$work/packages"
if [ "$(wc -l < "$work/packages")" -lt 50 ]; then
  echo "check_exports.sh: no Open CASCADE headers under $occt_include" >&2
  exit 2
fi

# exported LIB: the demangled names of the symbols LIB defines and exports, one a line.
exported() {
  nm -D --defined-only -C "$1" | sed -E 's/^[0-9a-fA-F]* +[A-Za-z] +//'
}

faults=0
for lib in "${libs[@]}"; do
  if [ ! -f "$lib" ]; then
    echo "$lib: missing"
    faults=$((faults + 1))
    continue
  fi
  exported "$lib" > "$work/names"
  # A name is the engine's when one of its identifiers is an engine class or namespace: its part
  # before the first '_' is a package name (TopoDS_Shape, NCollection_Map), or the identifier is a
  # package name itself used as a class or namespace (Precision::, opencascade::, BRepTools::).
  awk -v lib="$(basename "$lib")" 'NR == FNR { pkg[$0] = 1; next }
    {
      rest = $0
      while (match(rest, /[A-Za-z_][A-Za-z0-9_]*/)) {
        id = substr(rest, RSTART, RLENGTH); next_char = substr(rest, RSTART + RLENGTH, 1)
        rest = substr(rest, RSTART + RLENGTH)
        p = id; sub(/_.*/, "", p)
        if ((p != id && p in pkg) || (id in pkg && (next_char == ":" || next_char == "<"))) {
          print lib ": exports an Open CASCADE symbol: " $0
          break
        }
      }
    }' "$work/packages" "$work/names" > "$work/engine"
  if [ -s "$work/engine" ]; then
    head -n 20 "$work/engine"
    count=$(wc -l < "$work/engine")
    [ "$count" -gt 20 ] && echo "$(basename "$lib"): ... $count Open CASCADE symbols in all"
    faults=$((faults + 1))
  fi
done

# The test hooks: their namespaces, and the entry hook every kernel call of a hooked build runs.
for lib in "${hookless[@]}"; do
  [ -f "$lib" ] || continue
  { nm -C "$lib" 2>/dev/null; nm -D -C "$lib"; } | sed -E 's/^[0-9a-fA-F]* *[A-Za-z] +//' |
    grep -E '(^|[^A-Za-z0-9_:])zilkmil::(test|testing)::|zilkmil::core::TakeInjectedResult' |
    sort -u > "$work/hooks" || true
  if [ -s "$work/hooks" ]; then
    sed "s|^|$(basename "$lib"): holds a test hook: |" "$work/hooks" | head -n 20
    echo "$(basename "$lib"): $(wc -l < "$work/hooks") test hook symbols in all"
    faults=$((faults + 1))
  fi
done

if [ -n "$connector" ] && [ -f "$connector" ]; then
  name=$(basename "$connector")
  nm -D --defined-only -C "$connector" | sed -E 's/^[0-9a-fA-F]* +//' > "$work/typed"
  count=$(wc -l < "$work/typed")
  if [ "$count" -gt "$max_connector" ]; then
    echo "$name: exports $count symbols, more than $max_connector"
    faults=$((faults + 1))
  fi
  # The public names: "class MARK Name" and "MARK type Name(" in the public headers.
  cat "$public_dir"/*.h | tr -s ' \t\n' ' ' |
    grep -oE "(class|struct) $mark [A-Za-z_][A-Za-z0-9_]*|$mark [^;(]*[A-Za-z_][A-Za-z0-9_]* ?\(" |
    sed -E 's/ ?\($//; s/.* //' | sort -u > "$work/public"
  if [ ! -s "$work/public" ]; then
    echo "$name: no declaration in $public_dir carries $mark"
    faults=$((faults + 1))
  fi
  # Every strong definition ("T", "D", "B", "R": code and data the connector itself defines) must
  # be a public name, a member of one, or the virtual table or type information of a public class.
  awk 'NR == FNR { pub[$0] = 1; next }
    $1 ~ /^[TDBR]$/ {
      sym = $0; sub(/^[A-Za-z] /, "", sym)
      base = sym; sub(/^(vtable|typeinfo|typeinfo name|VTT|construction vtable) for /, "", base)
      sub(/[:(<].*/, "", base)
      if (!(base in pub)) print
    }' "$work/public" "$work/typed" > "$work/private"
  if [ -s "$work/private" ]; then
    sed "s|^|$name: exports an inner name: |" "$work/private" > "$work/report"
    head -n 20 "$work/report"
    count=$(wc -l < "$work/private")
    [ "$count" -gt 20 ] && echo "$name: ... $count inner names in all"
    faults=$((faults + 1))
  fi
fi

if [ "$faults" -gt 0 ]; then
  exit 1
fi
echo "exports: ${#libs[@]} libraries checked"
