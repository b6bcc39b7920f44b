/*
 * Decides from a record's domain and path whether it is a photo or a video, and counts the matches
 * in a manifest by applying that test to each record in turn.
 */
#include "backup/MediaRecords.h"

#include <QStringView>

namespace {

bool EndsWithAny(QStringView strPath, std::initializer_list<QStringView> clsEndings)
{
    for (const QStringView strEnding : clsEndings) {
        if (strPath.endsWith(strEnding, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool fncIsMediaRecord(const ClsData& record, MediaKind kind)
{
    const QString strDomain = record.strDomain();
    // The domain must match as a whole, the path only at its two ends: "Media/DCIM/1.JPG" in
    // "CameraRollDomain" is a photo, but not in another domain.
    if (strDomain.compare(u"CameraRollDomain", Qt::CaseInsensitive) != 0 &&
        strDomain.compare(u"MediaDomain", Qt::CaseInsensitive) != 0) {
        return false;
    }
    const QString strPath = record.strPath();
    if (!strPath.startsWith(u"media", Qt::CaseInsensitive)) {
        return false;
    }
    if (kind == MediaKind::Photo) {
        return EndsWithAny(strPath, {u".jpg", u".png", u".gif", u".bmp", u".jpeg", u".tiff"});
    }
    return EndsWithAny(strPath, {u".mov", u".mp4", u".mpg", u".m4v"});
}

int fncCountMediaRecords(const ClsMbdb& mbdb, MediaKind kind)
{
    int intCount = 0;
    for (const ClsData& record : mbdb.clsData) {
        if (fncIsMediaRecord(record, kind)) {
            ++intCount;
        }
    }
    return intCount;
}
