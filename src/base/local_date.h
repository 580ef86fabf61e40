// A day of the Gregorian calendar as the computer's local clock gives it
// (host/local_time.h reads it).
#ifndef KESTOVAR_BASE_LOCAL_DATE_H_
#define KESTOVAR_BASE_LOCAL_DATE_H_

namespace kestovar {

struct LocalDate {
  int year;
  int month;  // 1 to 12
  int day;    // 1 to 31
};

}  // namespace kestovar

#endif  // KESTOVAR_BASE_LOCAL_DATE_H_
