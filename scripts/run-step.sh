#!/usr/bin/env bash
# run-step.sh <log file> <what> <command...>
# One line on the terminal for one step of a set-up: what is done, then "done"
# with the seconds it took. The command's own output goes to the log file
# (appended); when it fails, the end of the log and its path are shown and the
# command's exit status is returned. Sourced, it defines run_step with the
# same arguments, so a step can also be a shell function.
run_step() {
  local log=$1 what=$2 start status
  shift 2
  mkdir -p "$(dirname "$log")"
  printf '%s ... ' "$what"
  start=$SECONDS
  echo "== $(date -u '+%F %T') $what: $*" >>"$log"
  # (the || keeps a caller's "set -e" from ending the script before the report)
  "$@" >>"$log" 2>&1 && status=0 || status=$?
  if [ $status -eq 0 ]; then
    echo "done ($((SECONDS - start)) s)"
  else
    echo "FAILED (exit $status)"
    echo "---- last lines of $log:"
    tail -n 25 "$log" | sed 's/^/    /'
    echo "---- full output: $log"
  fi
  return $status
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -uo pipefail
  run_step "$@"
  exit $?
fi
