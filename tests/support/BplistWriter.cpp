/*
 * Turns lists of entries into a libplist tree and serialises it as binary or XML. MakeDict and
 * MakeNode call each other to follow nested values down, and each node passes to its parent as it
 * is added. Freeing the root therefore releases the whole tree.
 */
#include "support/BplistWriter.h"

#include <plist/plist.h>

#include <QDateTime>
#include <QTimeZone>
#include <cstdlib>

namespace {

plist_t MakeNode(const QVariant& varValue);

plist_t MakeDict(const PlistEntries& clsEntries)
{
    plist_t dict = plist_new_dict();
    for (const auto& [strKey, varValue] : clsEntries) {
        // The dictionary copies the key and takes over the node, so neither is released here. A
        // repeated key replaces the earlier value.
        plist_dict_set_item(dict, strKey.toUtf8().constData(), MakeNode(varValue));
    }
    return dict;
}

plist_t MakeNode(const QVariant& varValue)
{
    // This type has no constant id that a case label could use, so it is tested before the switch;
    // otherwise it would reach the default branch and be stored as a string.
    if (varValue.metaType() == QMetaType::fromType<PlistEntries>()) {
        return MakeDict(varValue.value<PlistEntries>());
    }
    switch (varValue.typeId()) {
        case QMetaType::Bool:
            return plist_new_bool(varValue.toBool() ? 1 : 0);
        case QMetaType::Int:
        case QMetaType::LongLong:
            // The node is made from an unsigned number, so values are expected to be zero or more.
            return plist_new_uint(static_cast<uint64_t>(varValue.toLongLong()));
        case QMetaType::UInt:
        case QMetaType::ULongLong:
            return plist_new_uint(varValue.toULongLong());
        case QMetaType::Double:
            return plist_new_real(varValue.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray bytData = varValue.toByteArray();
            return plist_new_data(bytData.constData(), static_cast<uint64_t>(bytData.size()));
        }
        case QMetaType::QDateTime: {
            // libplist counts dates in seconds from 2001-01-01 00:00:00 UTC.
            const QDateTime epoch(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
            // secsTo compares instants, so the time zone of the value does not matter: 2001-01-02
            // 00:00 UTC gives 86400, and earlier dates than the epoch are negative. The 32-bit
            // result reaches about 68 years either side of 2001.
            const qint64 intSeconds = epoch.secsTo(varValue.toDateTime());
            return plist_new_date(static_cast<int32_t>(intSeconds), 0);
        }
        case QMetaType::QVariantList: {
            plist_t array = plist_new_array();
            for (const QVariant& varItem : varValue.toList()) {
                plist_array_append_item(array, MakeNode(varItem));
            }
            return array;
        }
        case QMetaType::QVariantMap: {
            PlistEntries clsEntries;
            const QVariantMap map = varValue.toMap();
            // QVariantMap iterates in ascending key order, which becomes the order of the entries.
            for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
                clsEntries.append({it.key(), it.value()});
            }
            return MakeDict(clsEntries);
        }
        default:
            // Takes strings and the types not listed above; a value that has no text form becomes
            // an empty string.
            return plist_new_string(varValue.toString().toUtf8().constData());
    }
}

}  // namespace

QByteArray fncBinaryPlist(const PlistEntries& clsEntries)
{
    plist_t root = MakeDict(clsEntries);
    char* pData = nullptr;
    uint32_t intLength = 0;
    plist_to_bin(root, &pData, &intLength);
    // QByteArray copies the bytes, so this must come before the buffer is freed. If libplist
    // delivers nothing, the initial null and zero make an empty array.
    QByteArray bytOut(pData, static_cast<qsizetype>(intLength));
    plist_to_bin_free(pData);
    plist_free(root);
    return bytOut;
}

QByteArray fncXmlPlist(const PlistEntries& clsEntries)
{
    plist_t root = MakeDict(clsEntries);
    char* pData = nullptr;
    uint32_t intLength = 0;
    plist_to_xml(root, &pData, &intLength);
    // The length bounds the copy here too, and the buffer goes back through the release function
    // that matches plist_to_xml.
    QByteArray bytOut(pData, static_cast<qsizetype>(intLength));
    plist_to_xml_free(pData);
    plist_free(root);
    return bytOut;
}
