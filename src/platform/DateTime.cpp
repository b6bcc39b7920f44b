#include "platform/DateTime.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

// About 285 million years each way: what QDateTime can still turn into a calendar date.
constexpr double kLimitMSecs = 9.0e18;

QDateTime Local(qint64 intMSecs)
{
    return QDateTime::fromMSecsSinceEpoch(intMSecs, Qt::LocalTime);
}

// The moments from 1970-01-01 up to 2100-01-01 (UTC), whose local parts SQLDateTimeAt takes from
// the C library directly.
constexpr double kFirstFastSecond = 0;
constexpr double kLastFastSecond = 4102444800;

QString Two(int intValue)
{
    return QStringLiteral("%1").arg(intValue, 2, 10, QLatin1Char('0'));
}

}  // namespace

DateTime::DateTime() : intMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch()) {}

DateTime DateTime::FromParts(int intYear, int intMonth, int intDay, int intHour, int intMinute,
                             int intSecond)
{
    // Carry months into years first, then days, hours, minutes and seconds as offsets.
    const int intMonthIndex = intMonth - 1;
    const int intYearCarry = intMonthIndex >= 0 ? intMonthIndex / 12 : (intMonthIndex - 11) / 12;
    const int intMonthNorm = intMonthIndex - intYearCarry * 12 + 1;
    const QDate date = QDate(intYear + intYearCarry, intMonthNorm, 1).addDays(intDay - 1);
    const qint64 intSeconds =
        static_cast<qint64>(intHour) * 3600 + static_cast<qint64>(intMinute) * 60 + intSecond;
    // A time within the day is set as the wall clock shows it, so 09:00 stays 09:00 on a day whose
    // offset changes; only parts beyond the day are carried as elapsed seconds.
    QDateTime dteValue(date, QTime(0, 0), Qt::LocalTime);
    if (intSeconds >= 0 && intSeconds < 86400) {
        dteValue =
            QDateTime(date, QTime::fromMSecsSinceStartOfDay(static_cast<int>(intSeconds * 1000)),
                      Qt::LocalTime);
    } else {
        dteValue = dteValue.addSecs(intSeconds);
    }
    return DateTime(dteValue.toMSecsSinceEpoch());
}

DateTime DateTime::FromQDateTime(const QDateTime& dteValue)
{
    return DateTime(dteValue.toMSecsSinceEpoch());
}

double DateTime::TotalSeconds() const
{
    return static_cast<double>(intMSecsSinceEpoch) / 1000.0;
}

void DateTime::SetTotalSeconds(double dblSeconds)
{
    double dblMSecs = dblSeconds * 1000.0;
    if (std::isnan(dblMSecs)) {
        dblMSecs = 0;
    }
    dblMSecs = std::clamp(dblMSecs, -kLimitMSecs, kLimitMSecs);
    intMSecsSinceEpoch = std::llround(dblMSecs);
}

QDate DateTime::LocalDate() const
{
    return Local(intMSecsSinceEpoch).date();
}

QTime DateTime::LocalTime() const
{
    return Local(intMSecsSinceEpoch).time();
}

int DateTime::Year() const
{
    return LocalDate().year();
}

int DateTime::Month() const
{
    return LocalDate().month();
}

int DateTime::Day() const
{
    return LocalDate().day();
}

int DateTime::Hour() const
{
    return LocalTime().hour();
}

int DateTime::Minute() const
{
    return LocalTime().minute();
}

int DateTime::Second() const
{
    return LocalTime().second();
}

void DateTime::SetLocalTime(const QTime& time)
{
    intMSecsSinceEpoch = QDateTime(LocalDate(), time, Qt::LocalTime).toMSecsSinceEpoch();
}

void DateTime::SetHour(int intHour)
{
    const QTime time = LocalTime();
    SetLocalTime(QTime(intHour, time.minute(), time.second(), time.msec()));
}

void DateTime::SetMinute(int intMinute)
{
    const QTime time = LocalTime();
    SetLocalTime(QTime(time.hour(), intMinute, time.second(), time.msec()));
}

void DateTime::SetSecond(int intSecond)
{
    const QTime time = LocalTime();
    SetLocalTime(QTime(time.hour(), time.minute(), intSecond, time.msec()));
}

QString DateTime::SQLDate() const
{
    const QDate date = LocalDate();
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(Two(date.month()), Two(date.day()));
}

QString DateTime::SQLDateTime() const
{
    const QTime time = LocalTime();
    return SQLDate() + u' ' + Two(time.hour()) + u':' + Two(time.minute()) + u':' +
           Two(time.second());
}

QString DateTime::SQLDateTimeAt(double dblSeconds)
{
    const auto SlowText = [dblSeconds] {
        DateTime objMoment;
        objMoment.SetTotalSeconds(dblSeconds);
        return objMoment.SQLDateTime();
    };
    if (!(dblSeconds >= kFirstFastSecond && dblSeconds < kLastFastSecond)) {
        return SlowText();
    }
    const auto intSeconds = static_cast<std::time_t>(dblSeconds);
    std::tm objLocal = {};
    tzset();
    if (localtime_r(&intSeconds, &objLocal) == nullptr) {
        return SlowText();
    }
    char16_t chrText[] = u"0000-00-00 00:00:00";
    const auto PutDigits = [&chrText](qsizetype intLast, int intValue, int intDigits) {
        for (int i = 0; i < intDigits; ++i, intValue /= 10) {
            chrText[intLast - i] = static_cast<char16_t>(u'0' + intValue % 10);
        }
    };
    PutDigits(3, objLocal.tm_year + 1900, 4);
    PutDigits(6, objLocal.tm_mon + 1, 2);
    PutDigits(9, objLocal.tm_mday, 2);
    PutDigits(12, objLocal.tm_hour, 2);
    PutDigits(15, objLocal.tm_min, 2);
    PutDigits(18, objLocal.tm_sec, 2);
    return QString(reinterpret_cast<const QChar*>(chrText), 19);
}

QString DateTime::LongDate() const
{
    return QLocale::system().toString(LocalDate(), QLocale::LongFormat);
}

QString DateTime::ShortDate() const
{
    return QLocale::system().toString(LocalDate(), QLocale::ShortFormat);
}

// The time texts are formatted from the whole moment, so that a zone name in the locale's format
// is the one in force at that moment (a summer time shows its summer zone), not today's.
QString DateTime::LongTime() const
{
    const QLocale locale = QLocale::system();
    return locale.toString(Local(intMSecsSinceEpoch), locale.timeFormat(QLocale::LongFormat));
}

QString DateTime::ShortTime() const
{
    const QLocale locale = QLocale::system();
    return locale.toString(Local(intMSecsSinceEpoch), locale.timeFormat(QLocale::ShortFormat));
}

QDateTime DateTime::ToQDateTime() const
{
    return Local(intMSecsSinceEpoch);
}
