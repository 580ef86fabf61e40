#!/usr/bin/env bash
# Opt-in test (not run by scripts/test): imports Debian's own calendar
# data (package "calendar") and checks, for every day of a year, that the
# bulletin kestovar writes holds each entry calendar(1) shows for that day.
# One difference is meant: calendar(1) shows an entry of 29 February on 1
# March in a common year, while the imported record keeps its date and is
# taken in leap years only; those entries are counted apart.
#
#   tests/system_calendar.sh [BUILD_DIR [YEAR [LOCALE]]]
#
# Without LOCALE: calendar.history, calendar.birthday and
# calendar.usholiday. With LOCALE ru_RU or uk_UA: that folder's
# calendar.all, imported with --codepage 855 (which has every letter of
# both languages) and compared with calendar(1) run under LOCALE.UTF-8.
# That locale is made for calendar(1) alone, with localedef into a
# temporary folder (LOCPATH); kestovar-data reads the month names from
# ICU and needs none.
#
# Needs the built kestovar and kestovar-data; installs calendar, faketime
# and (with LOCALE) locales when they are missing (see scripts/packages.sh).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=scripts/packages.sh
source "${root}/scripts/packages.sh"
build="$(cd "${1:-${root}/build}" && pwd)"
year="${2:-$(date +%Y)}"
locale="${3:-}"
system=/usr/share/calendar
work="$(mktemp -d "${TMPDIR:-/tmp}/kestovar-calendar.XXXXXX")"
trap 'rm -rf "${work}"' EXIT
if [[ -z "${locale}" ]]; then
  ensure_packages calendar faketime
  files=(calendar.history calendar.birthday calendar.usholiday)
  codepage=437
else
  ensure_packages calendar faketime locales
  files=("${locale}/calendar.all")
  codepage=855
  mkdir -p "${work}/locales"
  localedef -i "${locale}" -f UTF-8 "${work}/locales/${locale}.UTF-8"
  export LOCPATH="${work}/locales"
fi
mkdir -p "${work}/DATA"
printf 'DATAPATH=C:\\DATA\r\nCATEGORIES=B D H I R S\r\nOUTFILE=C:\\DAY.TXT\r\n' \
  >"${work}/KESTOVAR.CFG"
: >"${work}/calendar"
for file in "${files[@]}"; do
  echo "#include <${file}>" >>"${work}/calendar"
done

"${build}/kestovar-data" import calendar --year "${year}" \
  --codepage "${codepage}" "${work}/DATA" "${files[@]/#/${system}/}" \
  >"${work}/import.txt"
grep -A1000 '^Not imported: [1-9]' "${work}/import.txt" || true
# A month the files have no entries for is a finding, not a failure.
"${build}/kestovar-data" check --codepage "${codepage}" "${work}/DATA" |
  grep -v ': not found: kestovar shows no almanac entries in ' || true

# Text to compare: UTF-8, blanks collapsed, a trailing ", YEAR" removed
# (the bulletin shows the year in front).
normalise() { tr -s ' \t' ' ' | sed -e 's/^ //' -e 's/ $//'; }

missing=0
moved=0
days=0
for offset in $(seq 0 365); do
  day="$(date -d "${year}-01-01 +${offset} days" +%Y-%m-%d)"
  [[ "${day}" == "${year}"-* ]] || break
  days=$((days + 1))
  (cd "${work}" && faketime "${day} 08:00:00" "${build}/kestovar" <<<k >/dev/null)
  bulletin="$(iconv -f "CP${codepage}" -t UTF-8 "${work}/DAY.TXT" |
    tr '\r\n' '  ' | normalise)"
  (cd "${work}" && LC_ALL="${locale:+${locale}.UTF-8}" \
    calendar -f calendar -t "${day//-/}" -A 0) |
    awk -F'\t' '
      /^\t/ { entry = entry " " substr($0, 2); next }
      { if (entry != "") print entry; entry = substr($0, index($0, "\t") + 1) }
      END { if (entry != "") print entry }' >"${work}/entries"
  while IFS= read -r entry; do
    text="$(printf '%s' "${entry}" | normalise | sed -E 's/, *[0-9]{1,4}\??$//')"
    if [[ "${bulletin}" != *"${text}"* ]]; then
      # An entry of 29 February, in any of the file's date forms: its
      # record keeps that date.
      if [[ "${day}" == *-03-01 ]] &&
        iconv -f "CP${codepage}" -t UTF-8 "${work}"/DATA/ZENTA.FEB |
        grep '^.0229' | grep -qF -- "${text}"; then
        moved=$((moved + 1))
        continue
      fi
      echo "${day}: not in the bulletin: ${entry}"
      missing=$((missing + 1))
    fi
  done <"${work}/entries"
done
echo "${days} days of ${year}: ${missing} calendar entries missing" \
  "(${moved} of 29 February that calendar(1) shows on 1 March)"
[[ ${missing} -eq 0 ]]
