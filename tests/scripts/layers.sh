#!/usr/bin/env bash
# The windows (src/forms) read and write through the stores, the report
# layer and the program's services: none of their files includes a header
# of the database layer (src/db). Prints each one that does.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if grep -rn --include='*.cpp' --include='*.h' -E '^\s*#\s*include\s+"db/' "$root/src/forms"; then
  echo "the files above include database headers: read and write through src/store instead" >&2
  exit 1
fi
echo "no window includes a database header"
# The stores are told who enters a record (store::Author); they do not
# read the logged-in session.
if grep -rn --include='*.cpp' --include='*.h' -E 'app::session\(\)|#\s*include\s+"app/Session.h"' "$root/src/store"; then
  echo "the store files above read the session: take the author as a parameter" >&2
  exit 1
fi
echo "no store reads the session"
