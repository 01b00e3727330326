#!/usr/bin/env bash
# scripts/localdb provisioning changes only the [database] lines of an
# existing configuration file.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
config="$dir/quorbe.ini"
source <(sed -n '/^write_database_lines()/,/^}/p' "$root/scripts/localdb")
cat > "$config" <<'INI'
[company]
address=12 Mall Road
phone=042-111

[database]
socket=/old/sock
password=old
timeout=45

[accounts]
rename_user=Sana
INI
write_database_lines /new/sock zorvane quorbe secret
expected='[company]
address=12 Mall Road
phone=042-111

[database]
socket=/new/sock
name=zorvane
user=quorbe
password=secret
timeout=45

[accounts]
rename_user=Sana'
if [ "$(cat "$config")" != "$expected" ]; then
  echo "unexpected configuration:"; cat "$config"; exit 1
fi
[ "$(stat -c %a "$config")" = 600 ] || { echo "mode is not 600"; exit 1; }
rm "$config"
write_database_lines /s db u p
[ "$(head -1 "$config")" = "[database]" ] || { echo "a new file lacks [database]"; exit 1; }
echo "ok"
