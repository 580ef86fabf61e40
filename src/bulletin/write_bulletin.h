// Writing the display file from what the readers gathered.
#ifndef KESTOVAR_BULLETIN_WRITE_BULLETIN_H_
#define KESTOVAR_BULLETIN_WRITE_BULLETIN_H_

#include "almanac/almanac_lists.h"
#include "base/dos_files.h"
#include "bulletin/write_progress.h"
#include "calendar/calendar_day.h"
#include "config/settings.h"

namespace kestovar {

// What the bulletin is written from; everything must outlive the write.
struct BulletinSource {
  const Settings& settings;
  const CalendarDay& run_day;
  const UserBirthdays& users;
  const AlmanacLists& almanac;
  bool users_only;  // only the users' table, no greeting or sections
};

// Creates the display file named by settings.output_file and writes it in
// one pass, header and footer copied in and reported to `progress`. The
// file replaces the previous one only when it is complete. Throws Failure
// when it cannot be created or written.
void WriteBulletin(const BulletinSource& source, const DosFiles& files,
                   WriteProgress& progress);

}  // namespace kestovar

#endif  // KESTOVAR_BULLETIN_WRITE_BULLETIN_H_
