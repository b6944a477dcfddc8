// Dates: conversion from time stamps, validity and text form.
#include "zilkbase/zilk_date.h"

#include <cstdio>

ZILKDate ZILKDate::FromTime(std::time_t time) {
  std::tm parts{};
  if (gmtime_r(&time, &parts) == nullptr) return ZILKDate();
  // The fields are in UTC; tm_year counts from 1900 and tm_mon from 0, so 124 and 1 become 2024
  // and 2.
  return ZILKDate(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                  parts.tm_min, parts.tm_sec);
}

bool ZILKDate::IsValid() const {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year_ < 1 || year_ > 9999 || month_ < 1 || month_ > 12) return false;
  const bool leap = (year_ % 4 == 0 && year_ % 100 != 0) || year_ % 400 == 0;
  // The month range check above must come first, as it guards this table index. 2000 is a leap
  // year, 1900 is not.
  const int days = kDays[month_ - 1] + (month_ == 2 && leap ? 1 : 0);
  return day_ >= 1 && day_ <= days && hour_ >= 0 && hour_ < 24 && minute_ >= 0 && minute_ < 60 &&
         second_ >= 0 && second_ < 61;  // 60: a leap second
}

ZILKString ZILKDate::FormatDate() const {
  // Valid fields have bounded widths, so the text is always 19 characters and fits the buffer.
  if (!IsValid()) return ZILKString();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year_, month_, day_, hour_,
                minute_, second_);
  return ZILKString(text);
}
