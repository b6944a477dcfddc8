// ZILKDate: a calendar date and time of day (UTC), as file headers report them.
#pragma once

#include <ctime>

#include "zilkbase/zilk_string.h"
#include "zilkbase/zilkbase_export.h"

class ZILKBASE_API ZILKDate {
 public:
  ZILKDate() = default;
  ZILKDate(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
      : year_(year), month_(month), day_(day), hour_(hour), minute_(minute), second_(second) {}

  // The UTC date of a time stamp.
  static ZILKDate FromTime(std::time_t time);

  int GetYear() const { return year_; }
  int GetMonth() const { return month_; }
  int GetDay() const { return day_; }
  int GetHour() const { return hour_; }
  int GetMinute() const { return minute_; }
  int GetSecond() const { return second_; }
  // True for a real calendar date (month 1..12, day within the month, time within the day).
  bool IsValid() const;

  // "YYYY-MM-DD hh:mm:ss"; an invalid date gives the empty text.
  ZILKString FormatDate() const;

 private:
  int year_ = 0, month_ = 0, day_ = 0, hour_ = 0, minute_ = 0, second_ = 0;
};
