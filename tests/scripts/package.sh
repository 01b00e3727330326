#!/usr/bin/env bash
# The Debian package: built by scripts/package from this build, its
# dependencies known to the package archive, its files in place, every
# library both programs need found, and both programs start from it
# (quorbe-admin --version; quorbe offscreen to its login window).
#
#   package.sh   (QUORBE_BUILD_DIR names the build; default build/)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
dir=$(mktemp -d /tmp/qp.XXXXXX)
trap 'rm -rf "$dir"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

deb=$("$root/scripts/package" "$dir/dist" | tail -1)
[ -f "$deb" ] || { echo "FAIL: no package built"; exit 1; }
echo "built $(basename "$deb")"
case "$(basename "$deb")" in quorbe_*_amd64.deb) ;; *) fail "named $(basename "$deb")" ;; esac
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for needed in libqt6sql6-mysql libqt6widgets6 libsodium libxlsxwriter libmariadb3 mariadb-client openssl; do
  grep -q "$needed" <<<"$depends" || fail "the package does not depend on $needed"
done
# Every dependency is one the archive can install here.
apt-get install --simulate -q "$deb" > "$dir/apt.out" 2>&1 || { cat "$dir/apt.out"; fail "apt cannot install it"; }

dpkg -x "$deb" "$dir/root"
for f in usr/bin/quorbe usr/bin/quorbe-admin usr/share/applications/quorbe.desktop \
         usr/share/icons/hicolor/scalable/apps/quorbe.svg usr/share/doc/quorbe/README.md; do
  [ -f "$dir/root/$f" ] || fail "the package lacks /$f"
done
for p in quorbe quorbe-admin; do
  if ldd "$dir/root/usr/bin/$p" | grep -q "not found"; then
    fail "$p lacks libraries:"; ldd "$dir/root/usr/bin/$p" | grep "not found"
  fi
done
"$dir/root/usr/bin/quorbe-admin" --version | grep -q "^quorbe-admin [0-9]" || fail "quorbe-admin --version"
"$dir/root/usr/bin/quorbe" --version | grep -q "^quorbe [0-9]" || fail "quorbe --version"
# The program up to its login window: still running after three seconds,
# having said nothing of missing plugins or libraries.
rc=0
QUORBE_CONFIG="$dir/none.ini" QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$dir" \
  timeout 3 "$dir/root/usr/bin/quorbe" > "$dir/run.out" 2>&1 || rc=$?
[ "$rc" -eq 124 ] || { fail "quorbe ended (exit $rc) before its login window stood"; cat "$dir/run.out"; }
if grep -qiE "could not (load|find)|cannot load|not installed" "$dir/run.out"; then
  fail "quorbe said:"; cat "$dir/run.out"
fi

if [ "$failures" -ne 0 ]; then echo "$failures failed"; exit 1; fi
echo "the package installs and both programs start from it"
