#pragma once

#include <QDateTime>
#include <QString>

// A moment in time, read and built in the local time zone (the TZ of the process). The moment is
// held as milliseconds since 1970-01-01 00:00:00 UTC, so adding seconds never depends on the zone;
// its parts and texts are those of the local zone at that moment.
class DateTime
{
  public:
    // The present moment.
    DateTime();

    // The moment at which the local wall clock shows the given parts. Out-of-range parts are
    // carried over as a calendar would (month 13 is January of the next year).
    static DateTime FromParts(int intYear, int intMonth, int intDay, int intHour, int intMinute,
                              int intSecond);

    // Wraps a Qt date-time (any zone).
    static DateTime FromQDateTime(const QDateTime& dteValue);

    // The moment as seconds since 1970-01-01 00:00:00 UTC.
    double TotalSeconds() const;

    // Sets the moment. Values beyond what a calendar can show (about 290 million years either way),
    // infinities and NaN are held at the nearest end of that range.
    void SetTotalSeconds(double dblSeconds);

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // Moves the local wall clock to the given part, keeping the others.
    void SetHour(int intHour);
    void SetMinute(int intMinute);
    void SetSecond(int intSecond);

    // "YYYY-MM-DD" of the local date.
    QString SQLDate() const;

    // "YYYY-MM-DD HH:MM:SS" of the local date and time.
    QString SQLDateTime() const;

    // The same text for the moment dblSeconds after 1970-01-01 00:00:00 UTC, as a DateTime set to
    // those seconds gives it (the zone's offset at that moment applies), without making one: for
    // the moments from 1970 to 2100 the C library gives the local parts directly, which is much
    // faster when a text is made per row of a large table.
    static QString SQLDateTimeAt(double dblSeconds);

    // Long and short texts of the local date and time in the system locale.
    QString LongDate() const;
    QString ShortDate() const;
    QString LongTime() const;
    QString ShortTime() const;

    QDateTime ToQDateTime() const;

  private:
    explicit DateTime(qint64 intMSecs) : intMSecsSinceEpoch(intMSecs) {}

    QDate LocalDate() const;
    QTime LocalTime() const;
    void SetLocalTime(const QTime& time);

    qint64 intMSecsSinceEpoch = 0;
};
