#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <limits>
#include <optional>

// The time zones of the system's time-zone data (as Qt reads it) that the events of an iCalendar
// file name: the wall time of an event's moment in its zone, and the VTIMEZONE component that
// gives an importer the same offsets, so that a repeating event keeps its wall time when the
// clocks change. Times count seconds from 2001-01-01 00:00:00 UTC.

namespace Export {

// The names under which the system's time-zone data holds a zone: every zone and every link
// (an older or other name of a zone, such as "US/Eastern", "GB" or "Asia/Calcutta") of the
// data's own list, the file "tzdata.zi" of its folder (zic's input: a line "Z <name> ..." or
// "Zone <name> ..." names a zone, a line "L <zone> <name>" or "Link <zone> <name>" a link). Files
// of the folder that the list does not name ("localtime", "posixrules", "right/...",
// "posix/..."), and names in another letter case, are no zones. Only names made of parts of
// letters, digits, "_", "-" and "+" joined by single "/" are taken, so that no name can lead out
// of the data's folder.
//
// Where the data keeps no list (no readable "tzdata.zi", or one that names nothing), Qt's own
// lists stand in: the zones Qt's time-zone backend lists (on Linux those of "zone.tab") and the
// names of its table of Windows zones, which holds many older names. Either way the list is
// looked up in memory, and only a name on it is handed to Qt, which then reads that zone's file
// of the data.
class ZoneNameList
{
  public:
    // The list of the data in the first of clsFolders (each ending with "/") whose "tzdata.zi"
    // can be read (at most kLongestList bytes) and names a zone or link; Qt's lists when none
    // does. Reads each file at most once, here.
    static ZoneNameList FromFolders(const QStringList& clsFolders);

    // The list of the system's data, read once per process from the folders that Qt reads zones
    // from ("/usr/share/zoneinfo/", then "/usr/lib/zoneinfo/").
    static const ZoneNameList& System();

    // True when the list holds strName exactly (letter case and blanks count).
    bool Knows(const QString& strName) const;

    // True when the names came from the data's "tzdata.zi", false when Qt's lists stand in.
    bool FromZoneData() const { return clsNames.has_value(); }

    // The largest "tzdata.zi" read (the file of 2025 holds about 110 KiB).
    static constexpr qint64 kLongestList = qint64{16} * 1024 * 1024;

  private:
    std::optional<QSet<QString>> clsNames;
};

// True when strName is a zone of the system's time-zone data (ZoneNameList::System()):
// "Europe/Berlin" and "America/New_York" as much as "US/Eastern", "GB", "CET" or "Japan". A name
// that no zone of the data has (" ", "Mars/Base", "Europe/Berlin " with a blank after it,
// "us/eastern", "localtime") is not one.
bool fncKnownZoneName(const QString& strName);

// The moments that an event may be written in its zone: from 1900-01-01 (before that the data
// holds the local mean time of a city, not a zone) to before 2200-01-01.
inline constexpr qint64 kFirstZonedSecond = -3187296000;
inline constexpr qint64 kZonedSecondsEnd = 6279811200;

// One zone over the span of time that a calendar file needs of it.
class CalendarZone
{
  public:
    // The zone strName (fncKnownZoneName) for events whose moments lie from intFirst to intLast.
    // The span it covers runs from intFirst, but not before kFirstZonedSecond, and at least from
    // 28 years before the span's end (a whole turn of weekdays and leap years, so that its yearly
    // rules show), to the end of the year of intLast, but at least to 2038-01-01 and never past
    // kZonedSecondsEnd. Nothing when the data does not know the name.
    static std::optional<CalendarZone> Load(const QString& strName, qint64 intFirst,
                                            qint64 intLast);

    const QString& Name() const { return strName; }

    // The start of an event's DTSTART and DTEND lines in the zone: "DTSTART;TZID=<name>:" and
    // "DTEND;TZID=<name>:".
    const QString& StartPrefix() const { return strStartPrefix; }

    const QString& EndPrefix() const { return strEndPrefix; }

    // True when an event of the file may name the zone in a TZID, so that its VTIMEZONE is in the
    // file (set by CalendarZones::Add).
    bool Named() const { return blnNamed; }

    // The wall time of the moment intSeconds in the zone, as the seconds of a clock that shows it
    // (the moment plus the zone's offset from UTC then), to be read in UTC parts. Nothing when the
    // moment lies outside the span.
    std::optional<qint64> WallTime(qint64 intSeconds) const;

    // True when the wall time of the moment intSeconds comes twice in the zone (in the hour when
    // the clocks go back), so that the wall time alone does not name the moment.
    bool WallTimeTwice(qint64 intSeconds) const;

    // The VTIMEZONE component of the zone (TZID the name), from "BEGIN:VTIMEZONE" to
    // "END:VTIMEZONE", each line ending with CR LF. Its STANDARD and DAYLIGHT parts give every
    // change of offset of the span: a change that comes back every year on the same weekday of
    // the same month at the same wall time is one part with a yearly RRULE (without an end when it
    // still holds at the end of the span, so that it goes on as the zone's rule does), any other
    // change a part of its own. The offset in force before the span's first change comes first.
    QString VTimezone() const;

  private:
    // A change of the zone's offset, or (at kBeforeAnyChange) the offset in force before the
    // first change that the data records.
    struct Change
    {
        qint64 intAt = 0;  // the moment it takes effect
        int intOffsetBefore = 0;
        int intOffsetAfter = 0;
        bool blnDaylight = false;
        QString strAbbreviation;
    };

    static constexpr qint64 kBeforeAnyChange = std::numeric_limits<qint64>::min();

    CalendarZone() = default;

    // The change in force at the moment intSeconds (within the span).
    qsizetype ChangeAt(qint64 intSeconds) const;

    friend class CalendarZones;

    QString strName;
    QString strStartPrefix;
    QString strEndPrefix;
    bool blnNamed = false;
    qint64 intSpanStart = 0;
    qint64 intSpanEnd = 0;
    // The year in which the span ends (on its 1 January).
    qint64 intEndYear = 0;
    // The change in force at the span's start, then every change up to a week past its end,
    // in time order.
    QList<Change> clsChanges;
};

// The zones that the events of one iCalendar file name, each loaded once for the span of all the
// events in it.
class CalendarZones
{
  public:
    // Adds the zone; blnNamed when an event of the file may name it in a TZID (one that is not
    // all-day), so that its VTIMEZONE goes into the file. A zone already added stays as it was.
    void Add(CalendarZone objZone, bool blnNamed);

    // The zone of the name, or nullptr when none was added under it.
    const CalendarZone* Find(const QString& strName) const;

    // The VTIMEZONE components of the named zones, in the order of their names.
    QString VTimezones() const;

  private:
    QHash<QString, CalendarZone> clsZones;
};

}  // namespace Export
