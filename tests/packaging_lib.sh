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
  # The key comes from a here-string, not a pipe: kestovar may end before
  # reading it, and a writer into a closed pipe would fail the pipeline.
  (cd "${board}" && "${bin}/kestovar" 12/31 <<<k >run.log) ||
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

# check_unit_security UNIT: systemd-analyze security rates the service
# file UNIT (as installed, and with the drop-in its comments describe,
# User=bbs) at most 4.9, "OK" or better, and it does not run as root.
check_unit_security() {
  local unit="$1" work level
  work="$(mktemp -d "${TMPDIR:-/tmp}/kestovar-unit-XXXXXX")"
  grep -qxF "DynamicUser=yes" "${unit}" || fail "${unit} has no DynamicUser=yes"
  if grep -qE '^User=(root|0)$' "${unit}"; then fail "${unit} runs as root"; fi
  cp "${unit}" "${work}/kestovar@.service"
  { cat "${unit}"; printf '[Service]\nUser=bbs\n'; } >"${work}/dropin@.service"
  for copy in "${work}/kestovar@.service" "${work}/dropin@.service"; do
    systemd-analyze security --offline=true --threshold=49 "${copy}" \
      >"${work}/security.log" 2>&1 ||
      fail "systemd-analyze security ${copy##*/}: $(tail -n 3 "${work}/security.log")"
    level="$(sed -n 's/^→ Overall exposure level for .*: \([0-9.]*\) .*/\1/p' \
      "${work}/security.log")"
    [[ -n "${level}" ]] || fail "no exposure level: $(cat "${work}/security.log")"
    awk -v level="${level}" 'BEGIN { exit !(level <= 4.9) }' ||
      fail "systemd-analyze security rates ${copy##*/} ${level}, above 4.9"
    echo "systemd-analyze security: ${copy##*/} ${level}"
  done
  rm -rf "${work}"
}
