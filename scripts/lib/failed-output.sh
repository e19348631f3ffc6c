#!/usr/bin/env bash
# failed-output.sh FAILED_LIST TEST_LOG: prints, for each test group that
# CTest lists as failed, the assertion messages of its output (GoogleTest's
# "Failure" blocks, with the lines that follow them) and the last lines of its
# output, bounded so that a group that writes much stays readable.
set -uo pipefail
failed=$1
log=$2
[ -f "$failed" ] && [ -f "$log" ] || exit 0
while IFS=: read -r _ name; do
  [ -n "$name" ] || continue
  echo "======== $name: failures"
  awk -v name="$name" '
    $0 ~ /^[0-9]+\/[0-9]+ Testing: / { on = (substr($0, index($0, "Testing: ") + 9) == name) }
    on' "$log" > /tmp/zuna-failed-output.$$
  grep -A12 -E ': Failure$|^\[  FAILED  \]|Assertion failed|runtime error|ERROR: AddressSanitizer' /tmp/zuna-failed-output.$$ | head -300
  echo "======== $name: last lines"
  grep -v -E "^This plugin does not support" /tmp/zuna-failed-output.$$ | tail -40
  rm -f /tmp/zuna-failed-output.$$
done < "$failed"
