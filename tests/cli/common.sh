# Helpers for the black-box tests of the papyra tool. Source with the tool's
# path in $1; every test works in its own temporary folder.
set -u
PAPYRA=$(realpath "$1")
[ -x "$PAPYRA" ] || { echo "no tool at $1" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cd "$WORK"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# expect_output NAME EXPECTED COMMAND...: the command succeeds and prints EXPECTED.
expect_output() {
  local name=$1 expected=$2
  shift 2
  local actual status=0
  actual=$("$@" 2>stderr.txt) || status=$?
  if [ "$status" -ne 0 ]; then
    fail "$name: exit status $status ($(cat stderr.txt))"
    return
  fi
  [ "$actual" == "$expected" ] || fail "$name: got
$actual
expected
$expected"
}

# expect_error NAME COMMAND...: the command fails (status 1 or 2, as the tool
# reports errors) and says why on standard error.
expect_error() {
  local name=$1 status=0
  shift
  "$@" >stdout.txt 2>stderr.txt || status=$?
  if [ "$status" -ne 1 ] && [ "$status" -ne 2 ]; then
    fail "$name: exit status $status"
  elif [ ! -s stderr.txt ]; then
    fail "$name: no message on standard error"
  fi
}

# expect_same NAME FILE1 FILE2: byte-identical files.
expect_same() {
  cmp -s "$2" "$3" || fail "$1: $2 and $3 differ"
}

finish() {
  [ "$failures" -eq 0 ] && echo "all passed"
  exit $((failures > 0))
}
