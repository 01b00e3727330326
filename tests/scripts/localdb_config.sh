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
DB_SOCKET=/new/sock DB_NAME=zorvane DB_USER=quorbe DB_PASSWORD=secret \
  write_database_lines socket name user password
# The reader account's lines join them later and change nothing else.
DB_READER_USER=quorbe_reader DB_READER_PASSWORD='r=1 $x' write_database_lines reader_user reader_password
expected='[company]
address=12 Mall Road
phone=042-111

[database]
reader_user=quorbe_reader
reader_password=r=1 $x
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
DB_SOCKET=/s DB_NAME=db DB_USER=u DB_PASSWORD=p write_database_lines socket name user password
[ "$(head -1 "$config")" = "[database]" ] || { echo "a new file lacks [database]"; exit 1; }
echo "ok"
