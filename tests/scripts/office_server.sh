#!/usr/bin/env bash
# An office server made by `quorbe-admin server-setup` on a stand-in for the
# Debian MariaDB server (a folder of its own with a conf.d the setup writes
# into and a restart command), reached over loopback TCP at 127.0.0.2 as a
# workstation on the network reaches it:
#   - before the setup the server offers no encryption: the program refuses it;
#   - server-setup makes it encrypted; run again, it changes nothing;
#   - a workstation joins with the workstation file and connects over TLS;
#     without the certificate authority, or with another server's, it is refused;
#   - the program's account may not DROP, ALTER or GRANT, nor connect unencrypted;
#   - the storm runs with the program's account, and a capture of its traffic
#     holds no item name (a capture of a plain connection does);
#   - on an older database the program's account is refused with the advice
#     to upgrade; `quorbe-admin upgrade` as the owner mends it.
#
#   office_server.sh QUORBE-ADMIN STORM
set -euo pipefail
admin="$1"; storm="$2"
if [ "$(id -u)" -ne 0 ]; then
  echo "SKIPPED: needs root (the server's administrator, the capture)"; exit 77
fi
command -v tcpdump >/dev/null || { echo "tcpdump is missing: scripts/deps installs it"; exit 1; }

dir=$(mktemp -d /tmp/qo.XXXXXX)
chmod 755 "$dir"
stop_server() {
  if [ -f "$dir/mysqld.pid" ]; then
    kill "$(cat "$dir/mysqld.pid")" 2>/dev/null || true
    for _ in $(seq 1 100); do [ -f "$dir/mysqld.pid" ] || break; sleep 0.1; done
  fi
}
trap 'pkill -f "tcpdump .*-w $dir" 2>/dev/null || true; stop_server; [ -n "${KEEP:-}" ] || rm -rf "$dir"' EXIT

port=14306
while ss -ltn 2>/dev/null | grep -qE ":$port\b"; do port=$((port + 1)); done
mkdir -p "$dir/conf.d" "$dir/data"
cat > "$dir/my.cnf" <<EOF
[mysqld]
datadir=$dir/data
socket=$dir/mysqld.sock
pid-file=$dir/mysqld.pid
log-error=$dir/error.log
user=root
skip-name-resolve
innodb_buffer_pool_size=64M
innodb_flush_log_at_trx_commit=0
performance_schema=OFF
!includedir $dir/conf.d
EOF
# As Debian ships it, but on the test's own address and port.
printf '[mysqld]\nbind-address=127.0.0.2\nport=%s\n' "$port" > "$dir/conf.d/50-server.cnf"
cat > "$dir/restart.sh" <<EOF
#!/bin/sh
kill \$(cat "$dir/mysqld.pid")
while [ -f "$dir/mysqld.pid" ]; do sleep 0.1; done
mariadbd --defaults-file="$dir/my.cnf" >/dev/null 2>&1 &
EOF
chmod +x "$dir/restart.sh"
mariadb-install-db --defaults-file="$dir/my.cnf" --auth-root-authentication-method=socket >"$dir/install.log" 2>&1
mariadbd --defaults-file="$dir/my.cnf" >/dev/null 2>&1 &
for _ in $(seq 1 100); do [ -S "$dir/mysqld.sock" ] && break; sleep 0.1; done
root_sql() { mariadb -S "$dir/mysqld.sock" -uroot "$@"; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# expect OUTPUT-FILE TEXT: the command's output holds TEXT.
holds() { grep -qF -- "$2" "$1" || { fail "expected \"$2\" in:"; cat "$1"; }; }

owner_cfg="$dir/owner/quorbe.ini"
ws_cfg="$dir/ws/quorbe.ini"
setup() {
  QUORBE_CONFIG="$owner_cfg" "$admin" server-setup --listen 127.0.0.2 --port "$port" \
    --config-dir "$dir/conf.d" --cert-dir "$dir/tls" --socket "$dir/mysqld.sock" --restart "$dir/restart.sh"
}

echo "== a server without encryption is refused"
mkdir -p "$dir/other"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=another server" \
  -keyout "$dir/other/key.pem" -out "$dir/other/ca.pem" >/dev/null 2>&1
root_sql -e "CREATE USER 'early'@'%' IDENTIFIED BY 'early-password-1'; CREATE DATABASE zorvane;
  GRANT SELECT ON zorvane.* TO 'early'@'%'"
printf '[database]\nhost=127.0.0.2\nport=%s\nuser=early\npassword=early-password-1\nssl_ca=%s\n' "$port" \
  "$dir/other/ca.pem" > "$dir/plain.ini"
QUORBE_CONFIG="$dir/plain.ini" "$admin" check > "$dir/out" 2>&1 && fail "check connected to a server without TLS"
holds "$dir/out" "offers no encryption"
root_sql -e "DROP USER 'early'@'%'; DROP DATABASE zorvane"

echo "== server-setup"
setup > "$dir/out" 2>&1 || { cat "$dir/out"; fail "server-setup"; exit 1; }
cat "$dir/out"
holds "$dir/out" "account made: 'quorbe'@'%'"
[ "$(stat -c %a "$dir/tls/ca-key.pem")" = 600 ] || fail "the authority's key is not 0600"
[ "$(stat -c %a "$dir/tls/server-key.pem")" = 600 ] || fail "the server's key is not 0600"
[ "$(stat -c %a "$dir/tls/quorbe-workstation.ini")" = 600 ] || fail "the workstation file is not 0600"
sums() { find "$dir/conf.d" "$dir/tls" "$dir/owner" -type f -exec md5sum {} + | sort; }
before=$(sums); pid=$(cat "$dir/mysqld.pid"); grants=$(root_sql -N -e "select * from mysql.global_priv; select * from mysql.db; select count(*) from mysql.tables_priv")
setup > "$dir/out" 2>&1 || fail "server-setup, second run"
holds "$dir/out" "nothing changed"
[ "$before" = "$(sums)" ] || fail "the second run changed files"
[ "$pid" = "$(cat "$dir/mysqld.pid")" ] || fail "the second run restarted the server"
[ "$grants" = "$(root_sql -N -e "select * from mysql.global_priv; select * from mysql.db; select count(*) from mysql.tables_priv")" ] \
  || fail "the second run changed accounts or rights"

echo "== a workstation joins"
mkdir -p "$dir/ws"
# A workstation file with a line server-setup never writes changes nothing.
{ echo "[database]"; echo "socket=/tmp/elsewhere.sock"; sed 1d "$dir/tls/quorbe-workstation.ini"; } > "$dir/tampered.ini"
QUORBE_CONFIG="$ws_cfg" "$admin" join "$dir/tampered.ini" > "$dir/out" 2>&1 && fail "joined with a tampered file"
holds "$dir/out" "nothing was changed"
[ -e "$ws_cfg" ] && fail "a tampered file left a configuration"
QUORBE_CONFIG="$ws_cfg" "$admin" join "$dir/tls/quorbe-workstation.ini" > "$dir/out" 2>&1 || { cat "$dir/out"; fail "join"; }
QUORBE_CONFIG="$ws_cfg" "$admin" check > "$dir/out" 2>&1 || { cat "$dir/out"; fail "check after join"; }
holds "$dir/out" "encryption:    TLS"
QUORBE_CONFIG="$ws_cfg" QUORBE_DB_SSL_CA= "$admin" check > "$dir/out" 2>&1 && fail "connected without a certificate authority"
holds "$dir/out" "names no certificate authority"
QUORBE_CONFIG="$ws_cfg" QUORBE_DB_SSL_CA="$dir/other/ca.pem" "$admin" check > "$dir/out" 2>&1 \
  && fail "connected to a server whose certificate another authority signed"
holds "$dir/out" "signed by the office's certificate authority"
# 127.2 is 127.0.0.2 written otherwise: the same server, a name its
# certificate does not carry.
QUORBE_CONFIG="$ws_cfg" QUORBE_DB_HOST=127.2 "$admin" check > "$dir/out" 2>&1 \
  && fail "connected to a server whose certificate is for another name"
holds "$dir/out" "certificate for that name"
QUORBE_CONFIG="$ws_cfg" QUORBE_DB_TLS=off "$admin" check > "$dir/out" 2>&1 && fail "the program's account connected unencrypted"
holds "$dir/out" "Access denied"

echo "== the program's account changes rows, never tables or rights"
app_pw=$(sed -n 's/^password=//p' "$ws_cfg")
app_sql() { mariadb -h127.0.0.2 -P"$port" -uquorbe -p"$app_pw" --ssl-ca="$dir/ws/quorbe-ca.pem" zorvane "$@"; }
app_sql -e "select count(*) from items" > /dev/null || fail "the program's account cannot read"
for statement in "DROP TABLE items" "ALTER TABLE items ADD COLUMN intruder int" \
                 "GRANT SELECT ON zorvane.* TO 'quorbe_reader'@'%'" "CREATE TABLE intruder (a int)" \
                 "DROP DATABASE zorvane"; do
  if app_sql -e "$statement" > "$dir/out" 2>&1; then
    fail "the program's account ran: $statement"
  else
    grep -qE "denied" "$dir/out" || { fail "$statement failed otherwise:"; cat "$dir/out"; }
  fi
done

echo "== an older database"
# As the versions before this one left it: without the last changes' columns
# and key.
root_sql zorvane -e "DELETE FROM schema_version WHERE version >= 9;
  ALTER TABLE billmain DROP INDEX ix_billmain_owed, DROP INDEX ix_billmain_quote, DROP COLUMN QuoteKind,
  DROP COLUMN QuoteNo"
echo "a-password-1" | QUORBE_CONFIG="$ws_cfg" "$admin" create-user BOSS > "$dir/out" 2>&1 && fail "opened an older database"
holds "$dir/out" "quorbe-admin upgrade"
QUORBE_CONFIG="$owner_cfg" "$admin" upgrade > "$dir/out" 2>&1 || { cat "$dir/out"; fail "upgrade"; }
holds "$dir/out" "brought from change"
echo "a-password-1" | QUORBE_CONFIG="$ws_cfg" "$admin" create-user BOSS > "$dir/out" 2>&1 || { cat "$dir/out"; fail "after the upgrade"; }

echo "== the storm with the program's account, captured"
capture() {
  pkill -f "tcpdump .*-w $dir" 2>/dev/null || true
  tcpdump -i lo -U --immediate-mode -w "$dir/$1" "tcp port $port" > "$dir/$1.log" 2>&1 &
  for _ in $(seq 1 100); do grep -q "listening on" "$dir/$1.log" && return; sleep 0.1; done
  fail "tcpdump did not start"; cat "$dir/$1.log"
}
end_capture() { sleep 0.5; pkill -INT -f "tcpdump .*-w $dir" || true; sleep 0.5; }
capture storm.pcap
"$storm" --processes 3 --documents 20 --config "$owner_cfg" --stations-config "$ws_cfg" > "$dir/out" 2>&1 \
  || { cat "$dir/out"; fail "the storm with the program's account"; }
end_capture
tail -3 "$dir/out"
[ "$(stat -c %s "$dir/storm.pcap")" -gt 100000 ] || fail "the capture of the storm is too small to mean anything"
grep -aq "Item 1" "$dir/storm.pcap" && fail "an item name crossed the network in clear text"
# The same look for the name finds it on a plain connection.
root_sql -e "CREATE USER 'plain'@'%' IDENTIFIED BY 'plain-password-1'; GRANT SELECT ON zorvane.items TO 'plain'@'%'"
capture plain.pcap
mariadb -h127.0.0.2 -P"$port" -uplain -pplain-password-1 --skip-ssl zorvane -e "select ItmName from items" > "$dir/plain.out"
grep -q "Item 1" "$dir/plain.out" || fail "the plain connection did not read the items"
end_capture
grep -aq "Item 1" "$dir/plain.pcap" || fail "the capture does not show what a plain connection carries"

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"; exit 1
fi
echo "all office server checks hold"
