#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <utility>

// The entries of a property-list dictionary, in the order they are written.
using PlistEntries = QList<std::pair<QString, QVariant>>;
Q_DECLARE_METATYPE(PlistEntries)

// Property lists made by libplist, an implementation independent of the project's readers.
// Values: bool, integers, double, QString (non-ASCII text is stored as UTF-16), QByteArray (data),
// QDateTime (date), QVariantList (array), QVariantMap (dictionary, sorted keys) and PlistEntries
// (dictionary in the given order).
QByteArray fncBinaryPlist(const PlistEntries& clsEntries);

// The same document as libplist writes it in XML.
QByteArray fncXmlPlist(const PlistEntries& clsEntries);
