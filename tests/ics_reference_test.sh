#!/usr/bin/env bash
# The iCalendar import beside an independent reference
# (tests/ics_reference/compare.py): on RFC 5545's examples
# (tests/data/rfc5545, written from the RFC's text) and on the .ics files
# that Debian's python3-icalendar and evolution-data-server-tests ship,
# each in its own years and the current year, dated in New York.
#
#   tests/ics_reference_test.sh KESTOVAR_DATA SOURCE_DIR CACHE_DIR
#
# python3-recurring-ical-events (with python3-icalendar and
# python3-dateutil) is installed through scripts/packages.sh;
# evolution-data-server-tests is only unpacked into CACHE_DIR, since
# installing it would bring the whole calendar server.
set -euo pipefail

program="$1"
root="$2"
cache="$3"
# shellcheck source=scripts/packages.sh
source "${root}/scripts/packages.sh"
ensure_packages python3-recurring-ical-events

eds="${cache}/eds/usr/libexec/evolution-data-server/installed-tests/components"
if ! compgen -G "${eds}/*.ics" >/dev/null; then
  rm -rf "${cache}"
  mkdir -p "${cache}"
  (cd "${cache}" && apt-get download -qq evolution-data-server-tests)
  dpkg-deb -x "${cache}"/evolution-data-server-tests_*.deb "${cache}/eds"
fi
icalendar="$(/usr/bin/python3 -c 'import icalendar, os; print(os.path.dirname(icalendar.__file__))')/tests"

/usr/bin/python3 "${root}/tests/ics_reference/compare.py" "${program}" \
  America/New_York "${root}"/tests/data/rfc5545/*.ics "${icalendar}"/*.ics \
  "${eds}"/*.ics
