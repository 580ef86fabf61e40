// The state of one run, handed from step to step.
//
// The driver owns the one instance; each step takes it by reference. Each
// item has one writer: configuration fills `settings`, the calendar
// `run_dates`, the almanac readers the nine lists, `mostUserBirthdays` and
// `usersOnly`; the bulletin writer only reads them.
#ifndef KESTOVAR_ALMANAC_RUN_STATE_H_
#define KESTOVAR_ALMANAC_RUN_STATE_H_

#include <string>

#include "almanac/section_list.h"
#include "calendar/calendar_day.h"
#include "config/settings.h"

namespace kestovar {

struct RunState {
  Settings settings;
  RunDates run_dates;

  SectionList birthdayList{SectionList::kAlmanacCapacity};
  SectionList deathList{SectionList::kAlmanacCapacity};
  SectionList holidayList{SectionList::kAlmanacCapacity};
  SectionList religiousEventList{SectionList::kAlmanacCapacity};
  SectionList reminderList{SectionList::kAlmanacCapacity};
  SectionList specialEventList{SectionList::kAlmanacCapacity};

  SectionList userBirthdaysYesterday{SectionList::kUserCapacity};
  SectionList userBirthdaysToday{SectionList::kUserCapacity};
  SectionList userBirthdaysTomorrow{SectionList::kUserCapacity};

  int mostUserBirthdays = 0;  // the largest of the three user counts
  bool usersOnly = false;     // U alone chosen and ZENTA.BIR was read

  // Full drive-form name of the file the step in progress works on.
  std::string currentFileName;
};

}  // namespace kestovar

#endif  // KESTOVAR_ALMANAC_RUN_STATE_H_
