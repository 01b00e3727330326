#!/usr/bin/env bash
# The storm against a Galera cluster of three private nodes: stations spread
# over the nodes save, change and delete documents while node 2 is stopped
# and started again half-way. Skipped (exit 77) with the reason where the
# cluster cannot start on this machine.
#
#   cluster_storm.sh STORM [PROCESSES] [DOCUMENTS]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
storm="$1"; processes="${2:-6}"; documents="${3:-30}"

# A folder the nodes' own user can reach (they run as mysql under root).
dir=$(mktemp -d /tmp/qc.XXXXXX)
chmod 755 "$dir"
cluster="$root/scripts/cluster"
trap '"$cluster" stop --dir "$dir/c" >/dev/null 2>&1 || true; rm -rf "$dir"' EXIT

# Twelve loopback ports that nothing listens on.
base=23306
while ss -ltn 2>/dev/null | grep -qE "127\.0\.0\.1:($base|$((base + 10))|$((base + 20)))\b"; do
  base=$((base + 100))
done

rc=0
"$cluster" start --dir "$dir/c" --nodes 3 --base-port "$base" > "$dir/start.log" 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  cat "$dir/start.log"
  [ "$rc" -eq 2 ] && exit 2 # called wrongly: a fault of the test, not of the machine
  echo "SKIPPED: a Galera cluster could not start on this machine (galera-4)."
  exit 77
fi
cat "$dir/start.log"
"$storm" --processes "$processes" --documents "$documents" --config "$dir/c/quorbe.ini" \
  --midway "$cluster stop --dir $dir/c --node 2 && $cluster start --dir $dir/c --node 2" 2>&1 | grep -v '^QMYSQLResult::cleanup'
