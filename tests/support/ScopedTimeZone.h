#pragma once

#include <QByteArray>

// Sets the process's time zone (TZ, for example "Europe/Berlin") for the life of the object and
// puts the previous one back afterwards.
class ScopedTimeZone
{
  public:
    explicit ScopedTimeZone(const char* pZone);
    ~ScopedTimeZone();
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;

  private:
    QByteArray bytPrevious;
    bool blnHadPrevious;
};
