#pragma once

#include <QByteArrayView>
#include <QString>

// The name under which a backup stores a backed-up file: the 40 lowercase hexadecimal digits of the
// SHA-1 of its domain's bytes, "-" and its relative path's bytes. For example domain "MediaDomain"
// and path "Media/Recordings/Recordings.db" give "303e04f2a5b473c5ca2127d65365db4c3e055c05".
QString fncBackupFileName(QByteArrayView bytDomain, QByteArrayView bytPath);
