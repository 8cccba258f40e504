#!/usr/bin/env bash
# Checks that the folders of src/ include one another in one direction only: a folder may
# include its own layer and the layers below it, never one above. docs/layers.md draws the
# order and says why. Prints every include that points up (file:line) and fails on any;
# a folder of src/ that is not in the list fails too, so a new folder gets its place here.
set -euo pipefail
cd "$(dirname "$0")/.."

# Layer of each top folder of src/, lowest first.
declare -A layer=(
  [core]=1
  [engine]=2
  [fight]=3
  [progression]=4
  [stickman]=5 [weapons]=5 [arena]=5
  [meta]=6 [services]=6
  [ui]=7
  [match]=8
  [diagnostics]=9
)

status=0
for dir in src/*/; do
  name=$(basename "$dir")
  if [ -z "${layer[$name]:-}" ]; then
    echo "src/$name/: a folder with no layer; give it one in tools/check_layers.sh and docs/layers.md" >&2
    status=1
  fi
done

# Every quoted include that names a folder: file, line number, included folder.
while IFS=: read -r file line target; do
  from=${file#src/}
  from=${from%%/*}
  to=${target%%/*}
  [ -n "${layer[$from]:-}" ] || continue
  if [ -z "${layer[$to]:-}" ]; then
    echo "$file:$line: includes \"$target\", which is in no layer" >&2
    status=1
  elif [ "${layer[$to]}" -gt "${layer[$from]}" ]; then
    echo "$file:$line: $from (layer ${layer[$from]}) includes \"$target\" from $to (layer ${layer[$to]}), above it" >&2
    status=1
  fi
done < <(grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"/]+/' src \
  | sed -E 's/^([^:]+):([0-9]+):[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1:\2:\3/')

if [ $status -eq 0 ]; then
  echo "Layers: every include of src/ points to its own layer or below."
fi
exit $status
