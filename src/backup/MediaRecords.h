#pragma once

#include "manifest/ClsMbdb.h"

// The two kinds of camera media that the window counts and the media exports copy.
enum class MediaKind { Photo, Video };

// True when a manifest record holds a photo (or a video): its domain is "CameraRollDomain" or
// "MediaDomain", its path starts with "media" and ends with an extension of the kind (photos: .jpg,
// .png, .gif, .bmp, .jpeg, .tiff; videos: .mov, .mp4, .mpg, .m4v), letter case ignored throughout.
// The count and the export of a kind both select their records with this one test.
bool fncIsMediaRecord(const ClsData& record, MediaKind kind);

// How many records of the manifest hold media of the kind.
int fncCountMediaRecords(const ClsMbdb& mbdb, MediaKind kind);
