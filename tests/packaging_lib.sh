# Sourced by the install and package tests: checks that stop the test at
# the first failure, and a board made and run by installed programs.

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

require_commands() {
  local command
  for command in "$@"; do
    command -v "${command}" >/dev/null ||
      fail "${command} is not installed (scripts/test installs it)"
  done
}

# check_board_runs BINDIR FOLDER: kestovar --init FOLDER from BINDIR, then a
# run in it for 31 December writes the bulletin, and a second --init is
# refused without touching the board.
check_board_runs() {
  local bin="$1" board="$2" output
  output="$("${bin}/kestovar" --init "${board}")" ||
    fail "kestovar --init ${board}: status $?"
  [[ "${output}" == *"${board}"* ]] || fail "--init does not name ${board}: ${output}"
  grep -qF "DRIVE C=${board}"$'\r' "${board}/KESTOVAR.CFG" ||
    fail "KESTOVAR.CFG has no DRIVE line for ${board}"
  (cd "${board}" && echo k | "${bin}/kestovar" 12/31 >run.log) ||
    fail "kestovar in the new board: status $?"
  grep -q "Output file is set to C:.BBS.DISP.FACTS.BBS" "${board}/run.log" ||
    fail "no completion report: $(cat "${board}/run.log")"
  grep -q "Here are a few fascinating facts for .*December 31" \
    "${board}/BBS/DISP/FACTS.BBS" || fail "no bulletin for December 31"
  local status=0
  "${bin}/kestovar" --init "${board}" 2>"${board}/init.err" || status=$?
  [[ ${status} -eq 1 ]] || fail "a second --init: status ${status}, not 1"
  grep -q "KESTOVAR.CFG exists" "${board}/init.err" ||
    fail "a second --init does not say why: $(cat "${board}/init.err")"
}
