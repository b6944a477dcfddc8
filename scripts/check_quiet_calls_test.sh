#!/usr/bin/env bash
# Proves that the quiet-call check catches what it is for: it runs check_quiet_calls.sh on small
# trees made here, one clean and one per kind of fault, and expects a pass for the first and a
# fault (named in the report) for each of the others.
set -euo pipefail

check="$(cd "$(dirname "$0")" && pwd)/check_quiet_calls.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A clean tree: allowed clean-ups on one line and split over lines, kernel names in comments and
# strings, the guarded forms, a (void) on a connector result with its reason.
make_tree() {
  local tree=$1
  mkdir -p "$tree"/xgeneric/util "$tree"/scripts
  printf '# clean-ups\nZILKMILDeleteEntity  deletes temporaries\nZILKMILMemoryRelease frees\n' \
    > "$tree/scripts/quiet_calls_allowed.txt"
  cat > "$tree/xgeneric/util/clean.cpp" <<'EOF'
#define PS_KERNEL_CALL_QUIET(function, ...) Quiet(#function, function, ##__VA_ARGS__)
void Clean(int body, int* list) {
  PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &body);
  PS_KERNEL_CALL_QUIET(
      ZILKMILMemoryRelease, list);
  PS_KERNEL_CALL_QUIET
      (ZILKMILDeleteEntity, 1, &body);
  // PS_KERNEL_CALL_QUIET(ZILKMILBodyTransform, body, t) is no clean-up, (void)ZILKMILBodyTransform
  /* PS_KERNEL_CALL_QUIET(ZILKMILBodyTransform, body, t) */
  Print("PS_KERNEL_CALL_QUIET(ZILKMILBodyTransform");
  PS_KERNEL_CALL_DROPPED(ZILKMILBodyGetType, body, &type);
  if (PS_KERNEL_CALL_EXPECTING(ZILKMILVertexSetTolerance, vertex, 1e-3) != 0) Retry();
  // The count is known already; only the list is wanted.
  (void)Collect(body, list);
  static_cast<void>(Collect(body, list));  // the list is read below either way
}
int Count(void);
EOF
}

# expect NAME pass|fail TREE [PATTERN] [OPTION]: runs the check, compares its verdict and, for a
# fault, that the report names it.
expect() {
  local name=$1 want=$2 tree=$3 pattern=${4:-} option=${5:-}
  local out status=0
  out=$(bash "$check" --root "$tree" $option 2>&1) || status=$?
  local got=pass
  [ "$status" -eq 0 ] || got=fail
  if [ "$got" != "$want" ]; then
    echo "FAIL $name: expected $want, got $got"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
    return
  fi
  if [ -n "$pattern" ] && ! echo "$out" | grep -q -- "$pattern"; then
    echo "FAIL $name: the report does not name '$pattern'"
    echo "$out" | sed 's/^/    /'
    failures=$((failures + 1))
    return
  fi
  echo "ok   $name"
}

# variant NAME LINES: a clean tree plus one file holding LINES.
variant() {
  local tree="$work/$1"
  make_tree "$tree"
  printf '%s\n' "$2" > "$tree/xgeneric/util/fault.cpp"
  echo "$tree"
}

make_tree "$work/clean"
expect clean pass "$work/clean"
expect clean_with_reasons pass "$work/clean" "" --void-reasons

tree=$(variant quiet_write 'void F(int b) { PS_KERNEL_CALL_QUIET(ZILKMILBodyTransform, b, t); }')
expect quiet_write fail "$tree" "fault.cpp:1: PS_KERNEL_CALL_QUIET(ZILKMILBodyTransform)"

tree=$(variant quiet_split "void F(int b) {
  PS_KERNEL_CALL_QUIET(
      ZILKMILBodyTransform, b, t);
}")
expect quiet_split fail "$tree" "fault.cpp:2: PS_KERNEL_CALL_QUIET(ZILKMILBodyTransform)"

tree=$(variant quiet_split_paren "void F(int b) {
  PS_KERNEL_CALL_QUIET
  (
      ZILKMILEntityGetClass, b, &c);
}")
expect quiet_split_paren fail "$tree" "fault.cpp:2: PS_KERNEL_CALL_QUIET(ZILKMILEntityGetClass)"

tree=$(variant quiet_after_allowed 'void F(int b) { PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntity, 1, &b); PS_KERNEL_CALL_QUIET(ZILKMILCreateTransform, &m, &t); }')
expect quiet_after_allowed fail "$tree" "PS_KERNEL_CALL_QUIET(ZILKMILCreateTransform)"

tree=$(variant quiet_prefix 'void F(int b) { PS_KERNEL_CALL_QUIET(ZILKMILDeleteEntityAndReport, 1, &b); }')
expect quiet_prefix_of_allowed fail "$tree" "ZILKMILDeleteEntityAndReport"

tree=$(variant void_kernel 'void F(int b) { (void)ZILKMILBodyTransform(b, t); }')
expect void_kernel fail "$tree" "fault.cpp:1: a kernel result thrown away"

tree=$(variant void_kernel_spaced 'void F(int b) { ( void ) 0; (void) ZILKMILBodyTransform(b, t); }')
expect void_kernel_spaced fail "$tree" "fault.cpp:1: a kernel result thrown away"

tree=$(variant cast_kernel_split "void F(int b) {
  static_cast<void>(
      ZILKMILBodyTransform(b, t));
}")
expect cast_kernel_split fail "$tree" "fault.cpp:2: a kernel result thrown away"

tree=$(variant void_guarded 'void F(int b) { (void)PS_KERNEL_CALL(ZILKMILBodyTransform, b, t); }')
expect void_guarded fail "$tree" "a kernel result thrown away"

tree=$(variant void_no_reason 'void F(int b) {
  int x = 0;
  (void)Collect(b, x);
}')
expect void_no_reason_unchecked pass "$tree"
expect void_no_reason fail "$tree" "fault.cpp:3: a result thrown away with no comment" \
  --void-reasons

tree=$(variant cast_no_reason 'void F(int b) { static_cast<void>(Collect(b)); }')
expect cast_no_reason fail "$tree" "fault.cpp:1: a result thrown away with no comment" \
  --void-reasons

tree="$work/no_reason_entry"
make_tree "$tree"
printf 'ZILKMILDeleteEntity\n' >> "$tree/scripts/quiet_calls_allowed.txt"
expect allow_entry_without_reason fail "$tree" "allow-list entry ZILKMILDeleteEntity says no reason"

if [ "$failures" -ne 0 ]; then
  echo "$failures case(s) failed"
  exit 1
fi
echo "all cases passed"
