#!/usr/bin/env bash
# Proves that the layer check catches what it is for: it runs check_layers.sh on small trees made
# here, one clean and one per kind of fault, and expects a pass for the first and a fault for each
# of the others.
set -euo pipefail

check="$(cd "$(dirname "$0")" && pwd)/check_layers.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
order=(--platform base,middle,top --platform kernel --public xgeneric/low_api.h=low
       --subfolders cut:tags,healing,document --subfolders cut/healing:base,stage
       --seam cut/healing/seam.h
       --connector low mid cut high)
failures=0

# A clean tree: four connector modules, one of them cut into sub-folders (the healing one cut again
# into rooms, its seam at its top, reached from everywhere above through the seam), a public header
# of the top module and one that the lowest module implements, tests, two platform chains.
make_tree() {
  local tree=$1
  mkdir -p "$tree"/xgeneric/{low,mid,high,include/xgeneric} "$tree"/tests/xgeneric/mid
  mkdir -p "$tree"/xgeneric/cut/{tags,healing/base,healing/stage,document}
  mkdir -p "$tree"/platform/{base,middle,top,kernel}/{include,src}
  mkdir -p "$tree"/platform/base/include/base "$tree"/platform/middle/include/middle
  mkdir -p "$tree"/platform/top/include/top "$tree"/platform/kernel/include/kernel
  printf '#pragma once\n' > "$tree/xgeneric/low/low_a.h"
  printf '#pragma once\n#include "low/low_a.h"\n#include "base/base.h"\n' > "$tree/xgeneric/mid/mid_a.h"
  printf '#include "mid/mid_a.h"\n#include "low/low_a.h"\n#include "xgeneric/low_api.h"\n' \
    > "$tree/xgeneric/mid/mid_a.cpp"
  printf '#include "xgeneric/low_api.h"\n' > "$tree/xgeneric/low/low_api.cpp"
  printf '#pragma once\n#include "base/base.h"\n' > "$tree/xgeneric/include/xgeneric/low_api.h"
  printf '#pragma once\n' > "$tree/xgeneric/high/high_a.h"
  printf '#pragma once\n#include "mid/mid_a.h"\n' > "$tree/xgeneric/cut/tags/tag.h"
  printf '#pragma once\n#include "cut/tags/tag.h"\n' > "$tree/xgeneric/cut/healing/seam.h"
  printf '#pragma once\n#include "cut/tags/tag.h"\n' > "$tree/xgeneric/cut/healing/base/step.h"
  printf '#pragma once\n#include "cut/healing/base/step.h"\n' > "$tree/xgeneric/cut/healing/stage/heal.h"
  printf '#include "cut/healing/seam.h"\n#include "cut/healing/stage/heal.h"\n' \
    > "$tree/xgeneric/cut/healing/seam.cpp"
  printf '#pragma once\n#include "cut/tags/tag.h"\n' > "$tree/xgeneric/cut/document/doc.h"
  printf '#include "cut/document/doc.h"\n#include "cut/healing/seam.h"\n' \
    > "$tree/xgeneric/cut/document/doc.cpp"
  printf '#include "xgeneric/entry.h"\n#include "high/high_a.h"\n#include "mid/mid_a.h"\n' \
    > "$tree/xgeneric/high/high_a.cpp"
  printf '#include "cut/healing/seam.h"\n#include "cut/document/doc.h"\n' \
    >> "$tree/xgeneric/high/high_a.cpp"
  printf '#pragma once\n#include "base/base.h"\n' > "$tree/xgeneric/include/xgeneric/entry.h"
  printf '#include "high/high_a.h"\n#include "fixture.h"\n#include "xgeneric/entry.h"\n' \
    > "$tree/tests/xgeneric/mid/mid_a_test.cpp"
  printf '#pragma once\n' > "$tree/platform/base/include/base/base.h"
  printf '#pragma once\n#include "base/base.h"\n' > "$tree/platform/middle/include/middle/middle.h"
  printf '#include "middle/middle.h"\n#include "base/base.h"\n#include "inner.h"\n' \
    > "$tree/platform/top/src/top.cpp"
  printf '#include "kernel/kernel.h"\n#include "occt/adapter.h"\n' > "$tree/platform/kernel/src/k.cpp"
}

# expect NAME pass|fail TREE [PATTERN]: runs the check, compares its verdict and, for a fault,
# that the report names it.
expect() {
  local name=$1 want=$2 tree=$3 pattern=${4:-}
  local out status=0
  out=$(bash "$check" --root "$tree" "${order[@]}" 2>&1) || status=$?
  local got=pass
  [ $status -eq 1 ] && got=fail
  [ $status -gt 1 ] && got="error $status"
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: expected $want, got $got"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  elif [ -n "$pattern" ] && ! grep -q -- "$pattern" <<< "$out"; then
    echo "FAIL $name: the report does not name '$pattern'"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

# case NAME PATTERN FILE LINE: a clean tree with one line appended to one file must fail.
case_fails() {
  local name=$1 pattern=$2 file=$3 line=$4
  local tree="$work/$name"
  make_tree "$tree"
  printf '%s\n' "$line" >> "$tree/$file"
  expect "$name" fail "$tree" "$pattern"
}

make_tree "$work/clean"
expect clean pass "$work/clean"

case_fails back_edge "xgeneric/low/low_a.h:2: module low includes \"mid/mid_a.h\"" \
  xgeneric/low/low_a.h '#include "mid/mid_a.h"'
case_fails back_edge_to_top "module mid includes \"high/high_a.h\"" \
  xgeneric/mid/mid_a.cpp '#include "high/high_a.h"'
case_fails public_header_from_below "module mid includes \"xgeneric/entry.h\"" \
  xgeneric/mid/mid_a.cpp '#include "xgeneric/entry.h"'
case_fails bare_name_in_library "\"low_a.h\" is not spelled with its module" \
  xgeneric/mid/mid_a.cpp '#include "low_a.h"'
case_fails bare_name_in_test "tests/xgeneric/mid/mid_a_test.cpp:4" \
  tests/xgeneric/mid/mid_a_test.cpp '#include "mid_a.h"'
case_fails relative_path "\"../low/low_a.h\" is not spelled" \
  xgeneric/mid/mid_a.cpp '#include "../low/low_a.h"'
case_fails private_header_in_public "public header includes the private header" \
  xgeneric/include/xgeneric/entry.h '#include "low/low_a.h"'
case_fails lower_public_header_reaches_top "module low includes \"xgeneric/entry.h\" of module high" \
  xgeneric/include/xgeneric/low_api.h '#include "xgeneric/entry.h"'
case_fails private_header_in_lower_public "public header includes the private header" \
  xgeneric/include/xgeneric/low_api.h '#include "low/low_a.h"'
case_fails platform_back_edge "library base includes \"top/top.h\"" \
  platform/base/include/base/base.h '#include "top/top.h"'
case_fails kernel_knows_base "library kernel includes \"base/base.h\" of base, which it must not know" \
  platform/kernel/src/k.cpp '#include "base/base.h"'
case_fails platform_includes_connector "includes the connector header \"low/low_a.h\"" \
  platform/middle/include/middle/middle.h '#include "low/low_a.h"'

# Sub-folders rank inside their module as the modules do; the document reaches the healing through
# its seam only, and the tags not even through that.
case_fails healing_includes_document \
  "sub-folder cut/healing includes \"cut/document/doc.h\" of sub-folder cut/document, which lies above" \
  xgeneric/cut/healing/stage/heal.h '#include "cut/document/doc.h"'
case_fails tags_include_healing \
  "sub-folder cut/tags includes \"cut/healing/stage/heal.h\" of sub-folder cut/healing, which lies above" \
  xgeneric/cut/tags/tag.h '#include "cut/healing/stage/heal.h"'
case_fails tags_include_healing_seam "sub-folder cut/tags includes \"cut/healing/seam.h\"" \
  xgeneric/cut/tags/tag.h '#include "cut/healing/seam.h"'
case_fails document_past_the_seam \
  "includes \"cut/healing/stage/heal.h\" of sub-folder cut/healing, which it reaches only through its seam" \
  xgeneric/cut/document/doc.cpp '#include "cut/healing/stage/heal.h"'
case_fails sub_folder_spelled_bare "\"heal.h\" is not spelled with its module" \
  xgeneric/cut/document/doc.cpp '#include "heal.h"'
case_fails module_above_past_the_seam \
  "includes \"cut/healing/base/step.h\" of sub-folder cut/healing, which it reaches only through its seam" \
  xgeneric/high/high_a.cpp '#include "cut/healing/base/step.h"'

# The rooms of a sub-folder cut again rank inside it the same way, with its front on top.
case_fails room_includes_room_above \
  "folder cut/healing/base includes \"cut/healing/stage/heal.h\" of folder cut/healing/stage, which lies above it" \
  xgeneric/cut/healing/base/step.h '#include "cut/healing/stage/heal.h"'
case_fails room_includes_front \
  "folder cut/healing/stage includes \"cut/healing/seam.h\" of folder cut/healing/, which lies above it" \
  xgeneric/cut/healing/stage/heal.h '#include "cut/healing/seam.h"'
tree="$work/unlisted_room"
make_tree "$tree"
mkdir -p "$tree/xgeneric/cut/healing/extra"
printf '#include "cut/healing/base/step.h"\n' > "$tree/xgeneric/cut/healing/extra/extra.cpp"
expect unlisted_room fail "$tree" \
  "xgeneric/cut/healing/extra/extra.cpp:1: the file lies in no folder of cut/healing"
tree="$work/document_through_seam"
make_tree "$tree"
printf '#include "cut/healing/seam.h"\n#include "cut/tags/tag.h"\n' \
  > "$tree/xgeneric/cut/document/more.cpp"
expect document_through_seam pass "$tree"

# A file at the top of a module cut into sub-folders, and a sub-folder its order does not list.
tree="$work/loose_file"
make_tree "$tree"
printf '#include "cut/tags/tag.h"\n' > "$tree/xgeneric/cut/loose.cpp"
expect file_outside_sub_folders fail "$tree" "xgeneric/cut/loose.cpp:1: the file lies in no sub-folder"
tree="$work/unlisted_sub_folder"
make_tree "$tree"
mkdir -p "$tree/xgeneric/cut/extra"
printf '#include "cut/tags/tag.h"\n' > "$tree/xgeneric/cut/extra/extra.cpp"
expect unlisted_sub_folder fail "$tree" "xgeneric/cut/extra/extra.cpp:1: the file lies in no sub-folder"

# A module whose order gives its top files a place ("."): they rank there like a sub-folder.
ranked_top() {
  local name=$1 want=$2 pattern=$3 file=$4 line=$5
  local tree="$work/$name"
  make_tree "$tree"
  mkdir -p "$tree/xgeneric/low/attr"
  printf '#pragma once\n#include "low/low_a.h"\n' > "$tree/xgeneric/low/attr/attr.h"
  [ -n "$file" ] && printf '%s\n' "$line" >> "$tree/$file"
  local out status=0
  out=$(bash "$check" --root "$tree" --subfolders low:.,attr "${order[@]}" 2>&1) || status=$?
  local got=pass
  [ $status -eq 1 ] && got=fail
  [ $status -gt 1 ] && got="error $status"
  if [ "$got" != "$want" ] || { [ -n "$pattern" ] && ! grep -q -- "$pattern" <<< "$out"; }; then
    echo "FAIL $name: expected $want${pattern:+ naming '$pattern'}, got $got"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}
ranked_top top_files_below_a_sub_folder pass "" "" ""
ranked_top top_file_includes_the_sub_folder_above fail \
  "xgeneric/low/low_api.cpp:2: the top of module low includes \"low/attr/attr.h\" of sub-folder low/attr, which lies above it" \
  xgeneric/low/low_api.cpp '#include "low/attr/attr.h"'

# A module folder that the order does not list.
tree="$work/unlisted"
make_tree "$tree"
mkdir -p "$tree/xgeneric/extra"
printf '#include "low/low_a.h"\n' > "$tree/xgeneric/extra/extra.cpp"
expect unlisted_module fail "$tree" "\"extra\" has no place in the module order"

# A public header named for a lower module that is not there, or a module not in the order.
tree="$work/stale_public"
make_tree "$tree"
rm "$tree/xgeneric/include/xgeneric/low_api.h" "$tree/xgeneric/low/low_api.cpp"
sed -i '/low_api/d' "$tree/xgeneric/mid/mid_a.cpp"
expect stale_public_header fail "$tree" "xgeneric/low_api.h: no such public header"
tree="$work/public_unknown_module"
make_tree "$tree"
out=$(bash "$check" --root "$tree" --public xgeneric/low_api.h=nowhere --connector low mid high \
  2>&1) && status=0 || status=$?
if [ $status -eq 1 ] && grep -q '"nowhere" has no place' <<< "$out"; then
  echo "ok   public_header_unknown_module"
else
  echo "FAIL public_header_unknown_module: status $status"
  echo "$out" | sed 's/^/    /'
  failures=$((failures + 1))
fi

if [ $failures -gt 0 ]; then
  echo "$failures case(s) of the layer check went wrong"
  exit 1
fi
echo "every case of the layer check went as expected"
