#!/usr/bin/env bash
# The bot's look-ahead children: one that dies by a signal or exits with a
# failure stops the run with status 1 and a message naming it, and no script
# is written. Counting such a child as "no kill in reach" would let the bot
# write a script all the same, of another game than its rules pick.
#
#   bot_lookahead_test.sh ORVANDELLE-BOT
set -uo pipefail
bot=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failures=0
passes=0
# ORV_BOT_TEST_CHILD_FAULT (the third child fails)  what the message must say
cases=(
  "signal:3|killed by signal 9"
  "exit:3|failed (exit status 3"
)
for entry in "${cases[@]}"; do
  fault=${entry%%|*}
  expected=${entry#*|}
  ORV_BOT_TEST_CHILD_FAULT=$fault timeout 120 "$bot" kill >"$scratch/out" 2>"$scratch/err"
  status=$?
  failed=0
  if [ "$status" -ne 1 ]; then
    echo "FAIL $fault: status $status, not 1" >&2
    failed=1
  fi
  if [ -s "$scratch/out" ]; then
    echo "FAIL $fault: wrote a script: $(head -n 3 "$scratch/out")" >&2
    failed=1
  fi
  if ! grep -qF "look-ahead child" "$scratch/err" || ! grep -qF "$expected" "$scratch/err"; then
    echo "FAIL $fault: no '$expected' on standard error: $(cat "$scratch/err")" >&2
    failed=1
  fi
  if grep -qF "no kill found" "$scratch/err"; then
    echo "FAIL $fault: took the failed child for a plan out of reach" >&2
    failed=1
  fi
  failures=$((failures + failed))
  passes=$((passes + 1 - failed))
done
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
