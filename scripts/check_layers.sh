#!/usr/bin/env bash
# Checks the layers over the quoted include lines: every connector header is spelled with its
# module ("tplgy/tags/ps_bodytag.h"), a connector module includes no module above it, and each
# platform library includes only itself and the libraries below it in its chain. A module may be
# cut into sub-folders, ranked inside it as the modules are ranked, and a sub-folder may be reached
# from those above it through its seam headers only.
#
# Usage: check_layers.sh [--root DIR] [--platform LIB,LIB,...]... [--public HEADER=MODULE]...
#                        [--subfolders MODULE:SUB,SUB,...]... [--seam HEADER]...
#                        --connector MODULE...
#   --connector  the connector's module order, bottom first (the build passes its list); the
#                public folder xgeneric/include counts as the top module
#   --public     a public header (spelled "xgeneric/name.h") that a lower module implements: it
#                ranks with that module, so the modules from there up may include it
#   --platform   one chain of platform libraries, bottom first; a library knows nothing of the
#                libraries outside its chain (give zilkmil a chain of its own)
#   --subfolders the sub-folders of one module, bottom first: every file of the module lies in one
#                of them (a folder deeper down ranks with the sub-folder it lies in), and a
#                sub-folder includes only itself and the sub-folders before it; "." stands for the
#                files at the top of the module, which otherwise may not be there. A sub-folder may
#                be cut again ("module/sub:inner,inner,..."): its inner folders are ranked the
#                same way, and the files at its own top form its front, which ranks above them
#   --seam       a header (spelled "module/sub/.../name.h") through which everything outside its
#                sub-folder reaches that sub-folder: once a sub-folder has a seam, no file of the
#                library outside it (of the same module or of a module above) includes any other
#                header of it
# Prints one line per fault (file:line: message) and exits 1 when there is any.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
connector=()
chains=()
publics=()
subfolders=()
seams=()
while [ $# -gt 0 ]; do
  case "$1" in
    --root) root=$2; shift 2 ;;
    --platform) chains+=("$2"); shift 2 ;;
    --public) publics+=("$2"); shift 2 ;;
    --subfolders) subfolders+=("$2"); shift 2 ;;
    --seam) seams+=("$2"); shift 2 ;;
    --connector)
      shift
      while [ $# -gt 0 ] && [ "${1#--}" = "$1" ]; do connector+=("$1"); shift; done
      ;;
    *) echo "check_layers.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
done
if [ ${#connector[@]} -eq 0 ]; then
  echo "check_layers.sh: no connector module order given (--connector MODULE...)" >&2
  exit 2
fi
if [ ! -d "$root/xgeneric" ]; then
  echo "check_layers.sh: no xgeneric/ folder under $root" >&2
  exit 2
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The order: "rank module" lines, bottom first.
rank=0
for module in "${connector[@]}"; do
  echo "$rank $module"
  rank=$((rank + 1))
done > "$work/order"

# The public headers of lower modules: "spelled module" lines.
for entry in "${publics[@]+"${publics[@]}"}"; do
  echo "${entry%%=*} ${entry#*=}"
done > "$work/public"

# The sub-folder orders: "module sub rank" lines, bottom first.
for entry in "${subfolders[@]+"${subfolders[@]}"}"; do
  rank=0
  for sub in $(echo "${entry#*:}" | tr ',' ' '); do
    echo "${entry%%:*} $sub $rank"
    rank=$((rank + 1))
  done
done > "$work/subfolders"

# The seam headers, one a line.
for seam in "${seams[@]+"${seams[@]}"}"; do echo "$seam"; done > "$work/seams"

# Every connector header: "name spelled module". The public folder's headers are spelled from
# below include/ and belong to the top module.
(cd "$root/xgeneric" && find . -type f \( -name '*.h' -o -name '*.hpp' \) | sed 's|^\./||' | sort) |
  awk '{
    module = $0; sub(/\/.*/, "", module)
    spelled = $0
    if (module == "include") { sub(/^include\//, "", spelled); module = "" }
    name = $0; sub(/.*\//, "", name)
    print name, spelled, module
  }' > "$work/headers"

# The platform chains: "library chain rank" lines.
chain=0
for libs in "${chains[@]+"${chains[@]}"}"; do
  rank=0
  for lib in ${libs//,/ }; do
    echo "$lib $chain $rank"
    rank=$((rank + 1))
  done
  chain=$((chain + 1))
done > "$work/platform"

# Every quoted include: "path:line:text", paths relative to the root.
list_includes() {
  local dir
  for dir in "$@"; do
    [ -d "$root/$dir" ] || continue
    (cd "$root" && grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.cc' \
      '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir" || true)
  done
}
list_includes xgeneric tests/xgeneric > "$work/connector_includes"
list_includes platform > "$work/platform_includes"

set +e
awk -v orderfile="$work/order" -v headerfile="$work/headers" -v platformfile="$work/platform" \
    -v publicfile="$work/public" -v subfile="$work/subfolders" -v seamfile="$work/seams" '
  BEGIN {
    top = ""
    faults = 0
    while ((getline line < orderfile) > 0) {
      split(line, f, " "); rankOf[f[2]] = f[1] + 0; top = f[2]
    }
    while ((getline line < publicfile) > 0) {
      split(line, f, " "); publicModule[f[1]] = f[2]
    }
    while ((getline line < headerfile) > 0) {
      split(line, f, " ")
      isConnectorName[f[1]] = 1
      module = f[3]
      if (f[3] == "") {
        isPublic[f[2]] = 1
        module = (f[2] in publicModule) ? publicModule[f[2]] : top
      }
      moduleOf[f[2]] = module
    }
    for (spelled in publicModule) {
      if (!(spelled in isPublic))
        fault("--public " spelled, "no such public header")
      else if (!(publicModule[spelled] in rankOf))
        fault("--public " spelled, "module \"" publicModule[spelled] "\" has no place in the module order")
    }
    nested = 0
    while ((getline line < subfile) > 0) {
      split(line, f, " ")
      if (!(first(f[1] "/") in rankOf)) fault("--subfolders " f[1], "module \"" first(f[1] "/") "\" has no place in the module order")
      if (index(f[1], "/")) {
        if (!(f[1] in isNested)) { isNested[f[1]] = 1; nestedList[++nested] = f[1] }
        if (f[3] + 1 > innerCount[f[1]]) innerCount[f[1]] = f[3] + 1
      } else {
        hasSubs[f[1]] = 1
      }
      subRank[f[1] "/" f[2]] = f[3] + 0
    }
    while ((getline line < seamfile) > 0) {
      if (!(line in moduleOf)) { fault("--seam " line, "no such connector header"); continue }
      isSeam[line] = 1; hasSeam[subOf(line)] = 1
    }
    while ((getline line < platformfile) > 0) {
      split(line, f, " "); chainOf[f[1]] = f[2]; libRank[f[1]] = f[3] + 0
    }
    checked = 0
  }
  function fault(where, message) { print where ": " message; faults++ }
  # The quoted path of an include line.
  function included(text) {
    sub(/^[^"]*"/, "", text); sub(/".*$/, "", text); return text
  }
  function base(path) { sub(/.*\//, "", path); return path }
  # The sub-folder ("module/sub") a path below xgeneric/ lies in: "module/." for a file at the
  # top of a module cut into sub-folders, "" for a module without sub-folders.
  function subOf(path,   parts, n) {
    n = split(path, parts, "/")
    if (!(parts[1] in hasSubs)) return ""
    if (n < 3) return parts[1] "/."
    return parts[1] "/" parts[2]
  }
  # A sub-folder as the report names it.
  function shown(folder) {
    if (folder ~ /\/\.$/) return "the top of module " substr(folder, 1, length(folder) - 2)
    return "sub-folder " folder
  }
  function first(path) { return index(path, "/") ? substr(path, 1, index(path, "/") - 1) : "" }
  # The room of a path below a cut sub-folder: "parent/inner" for a path in one of its inner
  # folders, "parent/" for a file at its top (its front).
  function roomOf(path, parent,   rest) {
    rest = substr(path, length(parent) + 2)
    return index(rest, "/") ? parent "/" first(rest) : parent "/"
  }
  # Faults of an include between two paths below the same cut sub-folder.
  function checkInner(parent, fromPath, toPath,   from, to, fromRank, toRank) {
    from = roomOf(fromPath, parent); to = roomOf(toPath, parent)
    if (from == to) return
    if (from != parent "/" && !(from in subRank)) {
      fault(where, "the file lies in no folder of " parent " that has a place in its order"); return
    }
    if (to != parent "/" && !(to in subRank)) {
      fault(where, "\"" inc "\" lies in no folder of " parent " that has a place in its order"); return
    }
    fromRank = (from == parent "/") ? innerCount[parent] : subRank[from]
    toRank = (to == parent "/") ? innerCount[parent] : subRank[to]
    if (toRank > fromRank)
      fault(where, "folder " from " includes \"" inc "\" of folder " to ", which lies above it")
  }
  # file:line:text, split on the first two colons.
  function parse(line) {
    file = substr(line, 1, index(line, ":") - 1); line = substr(line, length(file) + 2)
    lineno = substr(line, 1, index(line, ":") - 1); text = substr(line, length(lineno) + 2)
    where = file ":" lineno
    inc = included(text)
  }
  FILENAME ~ /connector_includes$/ {
    parse($0); checked++
    inLibrary = file ~ /^xgeneric\//
    owner = ""
    if (inLibrary) {
      owner = file; sub(/^xgeneric\//, "", owner); owner = first(owner)
      if (owner == "include") {
        spelled = file; sub(/^xgeneric\/include\//, "", spelled)
        owner = (spelled in publicModule) ? publicModule[spelled] : top
      }
      else if (!(owner in rankOf)) {
        fault(where, "module folder \"" owner "\" has no place in the module order")
        next
      }
    }
    if (!(inc in moduleOf)) {
      if (base(inc) in isConnectorName)
        fault(where, "connector header \"" inc "\" is not spelled with its module folder")
      next
    }
    target = moduleOf[inc]
    if (!inLibrary) next
    if (file ~ /^xgeneric\/include\// && !(inc in isPublic)) {
      fault(where, "public header includes the private header \"" inc "\"")
      next
    }
    if (!(target in rankOf)) {
      fault(where, "\"" inc "\" lies in a folder that has no place in the module order")
    } else if (rankOf[target] > rankOf[owner]) {
      fault(where, "module " owner " includes \"" inc "\" of module " target ", which lies above it")
    } else if (target == owner && (owner in hasSubs) && !(inc in isPublic) &&
               file !~ /^xgeneric\/include\//) {
      spelledFile = file; sub(/^xgeneric\//, "", spelledFile)
      from = subOf(spelledFile); to = subOf(inc)
      if (from == "" || !(from in subRank)) {
        fault(where, "the file lies in no sub-folder of module " owner " that has a place in its order")
      } else if (to == "" || !(to in subRank)) {
        fault(where, "\"" inc "\" lies in no sub-folder of module " owner " that has a place in its order")
      } else if (subRank[to] > subRank[from]) {
        fault(where, shown(from) " includes \"" inc "\" of " shown(to) ", which lies above it")
      } else {
        for (i = 1; i <= nested; i++) {
          if (index(spelledFile, nestedList[i] "/") == 1 && index(inc, nestedList[i] "/") == 1)
            checkInner(nestedList[i], spelledFile, inc)
        }
      }
    }
    # A sub-folder with a seam is reached from everywhere outside it through the seam only.
    spelledFile = file; sub(/^xgeneric\//, "", spelledFile)
    to = subOf(inc)
    if (to != "" && (to in hasSeam) && !(inc in isSeam) && index(spelledFile, to "/") != 1)
      fault(where, "\"" spelledFile "\" includes \"" inc "\" of sub-folder " to ", which it reaches only through its seam")
    next
  }
  FILENAME ~ /platform_includes$/ {
    parse($0); checked++
    lib = file; sub(/^platform\//, "", lib); lib = first(lib)
    head = first(inc)
    if ((inc in moduleOf) || head == "xgeneric") {
      fault(where, "platform library " lib " includes the connector header \"" inc "\"")
      next
    }
    if (!(head in chainOf) || head == lib) next
    if (!(lib in chainOf)) {
      fault(where, "platform library " lib " has no place in the platform order")
    } else if (chainOf[head] != chainOf[lib]) {
      fault(where, "platform library " lib " includes \"" inc "\" of " head ", which it must not know")
    } else if (libRank[head] > libRank[lib]) {
      fault(where, "platform library " lib " includes \"" inc "\" of " head ", which lies above it")
    }
    next
  }
  END {
    if (faults > 0) { print faults " layer fault(s) in " checked " includes"; exit 1 }
    print "layers: " checked " includes checked, no fault"
  }
' "$work/connector_includes" "$work/platform_includes"
status=$?
set -e
exit $status
