#!/usr/bin/env bash
# Checks how the connector drops kernel results: PS_KERNEL_CALL_QUIET names only a kernel function
# of the allow-list (clean-ups: delete, release, free, going back to a mark, restoring a handler),
# and no kernel result is thrown away with (void) or static_cast<void>. The macro's arguments may
# run over several lines; the function is found wherever it starts. With --void-reasons, every
# (void) and static_cast<void> in the connector also needs a comment on its line or the line
# before that says why the result does not matter.
#
# Usage: check_quiet_calls.sh [--root DIR] [--allow FILE] [--void-reasons]
#   --root          the source tree (default: the one this script lies in)
#   --allow         the allow-list: one kernel function a line, then why; # starts a comment
#                   (default: scripts/quiet_calls_allowed.txt of the root)
#   --void-reasons  also require the comment on every (void) and static_cast<void>
# Prints one line per fault (file:line: message) and exits 1 when there is any.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
allow=
reasons=0
while [ $# -gt 0 ]; do
  case "$1" in
    --root) root=$2; shift 2 ;;
    --allow) allow=$2; shift 2 ;;
    --void-reasons) reasons=1; shift ;;
    *) echo "check_quiet_calls.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
[ -n "$allow" ] || allow="$root/scripts/quiet_calls_allowed.txt"
if [ ! -d "$root/xgeneric" ]; then
  echo "check_quiet_calls.sh: no xgeneric/ folder under $root" >&2
  exit 2
fi
if [ ! -f "$allow" ]; then
  echo "check_quiet_calls.sh: no allow-list at $allow" >&2
  exit 2
fi

# An entry without its reason is a fault of the list itself.
faults=$(awk '
  { sub(/#.*/, "") }
  NF == 1 { printf "%s:%d: allow-list entry %s says no reason\n", FILENAME, FNR, $1 }
' "$allow")

files=$(cd "$root" && find xgeneric -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) |
  sort)

# One pass per file. Comments and string literals are blanked first, so that a name in them does
# not count; a call whose function is not on the line of the macro is completed from the lines
# after it.
out=$(cd "$root" && awk -v allowfile="$allow" -v reasons="$reasons" '
    BEGIN {
      while ((getline entry < allowfile) > 0) {
        sub(/#.*/, "", entry)
        if (split(entry, word, " ") >= 1) allowed[word[1]] = 1
      }
    }
    # Blanks comments and literals; remembers whether the line carried a comment.
    function clean(line,    out, c, i, n, q) {
      out = ""; commented = 0; n = length(line); i = 1
      while (i <= n) {
        c = substr(line, i, 1)
        if (inblock) {
          if (substr(line, i, 2) == "*/") { inblock = 0; i += 2 } else ++i
          commented = 1
          continue
        }
        if (substr(line, i, 2) == "//") { commented = 1; break }
        if (substr(line, i, 2) == "/*") { inblock = 1; commented = 1; i += 2; continue }
        if (c == "\"" || c == "\x27") {
          q = c; out = out " "; ++i
          while (i <= n && substr(line, i, 1) != q) { if (substr(line, i, 1) == "\\") ++i; ++i }
          ++i
          continue
        }
        out = out c; ++i
      }
      return out
    }
    function fault(line, message) { printf "%s:%d: %s\n", FILENAME, line, message }
    function quiet(name, line) {
      if (!(name in allowed))
        fault(line, "PS_KERNEL_CALL_QUIET(" name ") drops the result of a call that is no " \
                    "clean-up: check it (PS_KERNEL_CALL), or drop it reported " \
                    "(PS_KERNEL_CALL_DROPPED), or expect it (PS_KERNEL_CALL_EXPECTING)")
    }
    function voided(line) {
      fault(line, "a kernel result thrown away with (void): check it or use " \
                  "PS_KERNEL_CALL_DROPPED")
    }
    # Looks at what follows a macro or a cast: returns the function name, "" when the line ends
    # before it (the caller waits for the next line), or "-" when something else follows.
    function callee(rest) {
      sub(/^[ \t]*/, "", rest)
      if (rest == "") return ""
      if (substr(rest, 1, 1) != "(") return "-"
      rest = substr(rest, 2); sub(/^[ \t]*/, "", rest)
      if (rest == "") return ""
      if (match(rest, /^[A-Za-z_][A-Za-z0-9_:]*/)) return substr(rest, 1, RLENGTH)
      return "-"
    }
    FNR == 1 { inblock = 0; pending = ""; prevcomment = 0 }
    {
      code = clean($0)
      if (code ~ /^[ \t]*#[ \t]*define/) { prevcomment = commented; next }
      # A call begun on an earlier line.
      if (pending != "") {
        name = callee(pendingrest code)
        if (name != "") {
          if (pending == "quiet" && name != "-") quiet(name, pendingline)
          if (pending == "void" && name ~ /^(ZILKMIL|PS_KERNEL_CALL)/) voided(pendingline)
          pending = ""
        } else pendingrest = pendingrest code
      }
      rest = code
      while (match(rest, /PS_KERNEL_CALL_QUIET[^A-Za-z0-9_]|PS_KERNEL_CALL_QUIET$/)) {
        rest = substr(rest, RSTART + 20)
        name = callee(rest)
        if (name == "") { pending = "quiet"; pendingrest = rest; pendingline = FNR }
        else if (name != "-") quiet(name, FNR)
      }
      rest = code
      while (match(rest, /(^|[^A-Za-z0-9_])\(void\)|static_cast<void>/)) {
        cast = substr(rest, RSTART, RLENGTH)
        rest = substr(rest, RSTART + RLENGTH)
        if (cast ~ /static_cast/) {
          name = callee(rest)
          if (name == "") { pending = "void"; pendingrest = rest; pendingline = FNR }
          else if (name ~ /^(ZILKMIL|PS_KERNEL_CALL)/) voided(FNR)
        } else {
          probe = rest; sub(/^[ \t]*/, "", probe)
          if (probe == "") { pending = "void"; pendingrest = "("; pendingline = FNR }
          else if (probe ~ /^(ZILKMIL|PS_KERNEL_CALL)/) voided(FNR)
        }
        if (reasons && !commented && !prevcomment)
          fault(FNR, "a result thrown away with no comment on the line or the line before " \
                     "that says why it does not matter")
      }
      prevcomment = commented
    }
  ' $files)

all=$(printf '%s\n%s\n' "$faults" "$out" | sed '/^$/d')
if [ -n "$all" ]; then
  echo "$all"
  exit 1
fi
exit 0
