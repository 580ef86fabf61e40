// The state of one run, handed from step to step.
//
// RunProgram owns the one instance. Each item has one writer:
// configuration fills `settings`, the calendar `run_dates`, the readers
// `users`, `almanac` and `users_only`; the bulletin only reads them.
#ifndef KESTOVAR_DRIVER_RUN_STATE_H_
#define KESTOVAR_DRIVER_RUN_STATE_H_

#include "almanac/almanac_lists.h"
#include "calendar/calendar_day.h"
#include "config/settings.h"

namespace kestovar {

struct RunState {
  Settings settings;
  RunDates run_dates;
  UserBirthdays users;
  AlmanacLists almanac;
  bool users_only = false;  // U alone chosen and ZENTA.BIR was read
};

}  // namespace kestovar

#endif  // KESTOVAR_DRIVER_RUN_STATE_H_
