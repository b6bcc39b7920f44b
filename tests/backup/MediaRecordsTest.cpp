/*
 * Checks which records of a backup index count as photos or videos. One table of domains, paths
 * and expected answers feeds both tests: the first puts each row into an index of its own and asks
 * about the single record, the second puts all rows into one index and compares the totals.
 */
#include <gtest/gtest.h>

#include "backup/MediaRecords.h"
#include "support/MbdbWriter.h"

namespace {

struct Case
{
    const char* domain;
    const char* path;
    bool photo;
    bool video;
};

// A record needs a fitting domain, a path that starts with "Media" and a known ending, all
// compared without regard to case. Only the last ending counts, so "x.jpeg.txt" is no photo.
const Case kCases[] = {
    {"MediaDomain", "MEDIA/DCIM/100APPLE/IMG_0001.JPG", true, false},
    {"mediadomain", "Media/DCIM/100APPLE/IMG_0001.JPG", true, false},
    {"CameraRollDomain", "Media/DCIM/100APPLE/IMG_0002.jpeg", true, false},
    {"CAMERAROLLDOMAIN", "Media/PhotoData/x.TIFF", true, false},
    {"CameraRollDomain", "Media/a.png", true, false},
    {"CameraRollDomain", "Media/a.gif", true, false},
    {"CameraRollDomain", "Media/a.bmp", true, false},
    {"CameraRollDomain", "Media/DCIM/100APPLE/IMG_0003.MOV", false, true},
    {"MediaDomain", "Media/x.mp4", false, true},
    {"MediaDomain", "Media/x.mpg", false, true},
    {"MediaDomain", "Media/x.M4V", false, true},
    // Only the first five letters are tested: no separator is needed after them.
    {"MediaDomain", "MediaXYZ.jpg", true, false},
    // Not media.
    {"HomeDomain", "Media/DCIM/100APPLE/IMG_0001.JPG", false, false},
    {"CameraRollDomain", "Library/IMG_0001.JPG", false, false},
    {"CameraRollDomain", "Media", false, false},
    {"CameraRollDomain", "Media/DCIM/100APPLE/IMG_0004.HEIC", false, false},
    {"CameraRollDomain", "Media/x.jpeg.txt", false, false},
    {"CameraRollDomain", "Medi", false, false},
    {"", "", false, false},
};

TEST(MediaRecords, SelectionRule)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.domain << " " << c.path);
        const ClsMbdb mbdb(MbdbWriter().Add(MbdbRecord::File(c.domain, c.path)).Bytes());
        // Stops the test if the index was not read back as one record, since the next lines use
        // element 0.
        ASSERT_EQ(mbdb.clsData.size(), 1);
        EXPECT_EQ(fncIsMediaRecord(mbdb.clsData[0], MediaKind::Photo), c.photo);
        EXPECT_EQ(fncIsMediaRecord(mbdb.clsData[0], MediaKind::Video), c.video);
    }
}

TEST(MediaRecords, CountsEveryRecordOfTheKind)
{
    MbdbWriter writer;
    int photos = 0;
    int videos = 0;
    // The expected totals are summed from the table, so a new row needs no change here. The rows
    // now give 8 photos and 4 videos.
    for (const Case& c : kCases) {
        writer.Add(MbdbRecord::File(c.domain, c.path));
        photos += c.photo ? 1 : 0;
        videos += c.video ? 1 : 0;
    }
    const ClsMbdb mbdb(writer.Bytes());
    EXPECT_EQ(fncCountMediaRecords(mbdb, MediaKind::Photo), photos);
    EXPECT_EQ(fncCountMediaRecords(mbdb, MediaKind::Video), videos);
    // An index without records gives zero.
    EXPECT_EQ(fncCountMediaRecords(ClsMbdb(), MediaKind::Photo), 0);
}

}  // namespace
