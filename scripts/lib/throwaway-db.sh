# Sourced by scripts/test and scripts/bench: starts throwaway private
# database servers in a temporary folder, stops them on exit, and exports
# what the test support reads (QUORBE_TEST_SOCKET, _USER, _PASSWORD; the
# case-sensitive server's QUORBE_TEST_CS_SOCKET).
tmp=$(mktemp -d /tmp/qt.XXXXXX)
cleanup_throwaway() {
  "$root/scripts/localdb" stop --dir "$tmp/db" || true
  "$root/scripts/localdb" stop --dir "$tmp/cs" || true
  if [ -f "$tmp/out/mysqld.pid" ]; then kill -CONT "$(cat "$tmp/out/mysqld.pid")" 2>/dev/null || true; fi
  "$root/scripts/localdb" stop --dir "$tmp/out" || true
  rm -rf "$tmp"
}
trap cleanup_throwaway EXIT

export QUORBE_NO_PROVISION=1
"$root/scripts/localdb" start --dir "$tmp/db" --fast
if [ "${1:-}" != "--one" ]; then
  # A server that compares table names with regard to case, which the
  # program must refuse.
  "$root/scripts/localdb" start --dir "$tmp/cs" --fast --case-sensitive
  # A server the outage tests stop, start and freeze.
  "$root/scripts/localdb" start --dir "$tmp/out" --fast
fi

pw=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
rpw=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
for d in db cs out; do
  [ -f "$tmp/$d/my.cnf" ] || continue
  mariadb --defaults-file="$tmp/$d/my.cnf" -uroot <<SQL
CREATE USER IF NOT EXISTS 'tester'@'localhost' IDENTIFIED BY '$pw';
GRANT ALL PRIVILEGES ON *.* TO 'tester'@'localhost' WITH GRANT OPTION;
SQL
done

export QUORBE_TEST_SOCKET="$tmp/db/mysqld.sock"
export QUORBE_TEST_CS_SOCKET="$tmp/cs/mysqld.sock"
export QUORBE_TEST_OUTAGE_DIR="$tmp/out"
export QUORBE_LOCALDB="$root/scripts/localdb"
export QUORBE_TEST_USER=tester
export QUORBE_TEST_PASSWORD="$pw"
# Each test database gets a reader account of its own with this password.
export QUORBE_TEST_READER_PASSWORD="$rpw"
export QUORBE_CONFIG="$tmp/quorbe.ini"   # never the user's own configuration
export QT_QPA_PLATFORM=offscreen
