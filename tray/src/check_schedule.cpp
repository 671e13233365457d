/*
 * Decides from seconds since 1970 and a 32-bit last-check time whether the next price check is
 * due.
 */
#include "check_schedule.h"

bool IsCheckDue(LONGLONG now, DWORD& last, DWORD intervalMinutes) {
  if (now < 0) return false;
  if (static_cast<ULONGLONG>(now) >> 32) return true;
  if (last > static_cast<ULONGLONG>(now)) last = static_cast<DWORD>(now);
  const ULONGLONG due = static_cast<ULONGLONG>(last) + static_cast<ULONGLONG>(intervalMinutes) * 60u;
  return static_cast<ULONGLONG>(now) > due;
}
