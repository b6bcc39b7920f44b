/*
 * Translates the chosen menu entry into a SingleFileExportPlan and lets fncRunSingleFileExport
 * carry it out. The plan holds the fixed texts, the query and callbacks: one prepares the objects
 * shared by all rows and supplies the function that writes a row, another names the file of each
 * row. The three formats share the query and that preparation, and differ in extension, header,
 * row writer and file naming.
 */
#include "export/contacts/ContactsExport.h"

#include <memory>
#include <optional>

#include "backup/BackupDatabase.h"
#include "backup/ClsBackupProfile.h"
#include "backup/FormatMenus.h"
#include "database/SqlDatabase.h"
#include "export/ExportHost.h"
#include "export/SingleFileExport.h"
#include "export/contacts/ContactCsv.h"
#include "export/contacts/ContactLookups.h"
#include "export/contacts/ContactRow.h"
#include "export/contacts/ContactUids.h"
#include "export/contacts/ContactVCard.h"
#include "platform/FileItem.h"

namespace Export {

namespace {

enum class ContactsFormat { VCards, VCard, Csv };

std::optional<ContactsFormat> FormatFromMenu(const QString& strFormat)
{
    // The whole text is compared, not its start, so "VCard" cannot match the entry "VCards";
    // letter case is ignored.
    for (const auto& [pName, enuFormat] :
         {std::pair{u"VCards", ContactsFormat::VCards}, std::pair{u"VCard", ContactsFormat::VCard},
          std::pair{u"CSV", ContactsFormat::Csv}}) {
        if (strFormat.compare(QString::fromUtf16(pName), Qt::CaseInsensitive) == 0) {
            return enuFormat;
        }
    }
    return std::nullopt;
}

// The identifier of the backed-up device: the name of the selected profile's folder, which the
// backup names by it. Empty when no profile is selected.
QString DeviceIdentifier(const ExportHost& objHost)
{
    // The profile may be null and its path may yield no FileItem; both end in an empty identifier
    // instead of a failure.
    const ClsBackupProfile* objProfile = objHost.SelectedProfile();
    const std::optional<FileItem> fdiFolder =
        objProfile != nullptr ? FileItem::FromPath(objProfile->strPath()) : std::nullopt;
    return fdiFolder.has_value() ? fdiFolder->Name() : QString();
}

}  // namespace

void fncSaveContacts(ExportHost& objHost)
{
    // Comes before the menu, so that no format is asked for when the export may not start.
    if (!fncExportMayStart(objHost)) {
        return;
    }
    const std::optional<ContactsFormat> enuFormat = FormatFromMenu(fncMenuContacts());
    if (!enuFormat.has_value()) {
        return;
    }
    // From here on both vCard formats are treated alike, until the file naming at the end tells
    // them apart.
    const bool blnCsv = *enuFormat == ContactsFormat::Csv;

    SingleFileExportPlan objPlan;
    objPlan.enuCount = CountKind::Contacts;
    objPlan.strNoneFoundText = QStringLiteral("No contact found in this Backup Profile!");
    objPlan.strNamePrefix = QStringLiteral("Contacts_");
    objPlan.strExtension = blnCsv ? QStringLiteral("csv") : QStringLiteral("vcf");
    objPlan.strDatabase = BackupDatabases::kContacts;
    objPlan.strUnreadableText =
        QStringLiteral("The contacts database of this Backup Profile cannot be read.");
    objPlan.strQuery = QStringLiteral("select * from ABPerson");
    // vCard is UTF-8 by definition; importers fail on a byte-order mark or lose the first card.
    objPlan.blnByteOrderMark = blnCsv;
    if (blnCsv) {
        objPlan.bytBeginning = fncContactsCsvHeader();
    }
    // Receives the open cursor and database, which the column positions and lookups need; they
    // cannot be made while the plan is being filled in.
    objPlan.fncBeginRows = [blnCsv](const ExportRows& rows, ExportRowWriter* fncWriteRow) {
        const auto objColumns = std::make_shared<const ContactColumns>(rows.objCursor);
        const auto objLookups =
            std::make_shared<ContactLookups>(rows.objDatabase, &rows.objLookupFailures);
        // Must be made here and not per row: it recognises a repeated identifier only if the same
        // object sees every card of the export.
        const auto objUids = std::make_shared<ContactUids>(DeviceIdentifier(rows.objHost));
        *fncWriteRow = [blnCsv, objColumns, objLookups, objUids, &rows](TextWriter& objWriter) {
            if (blnCsv) {
                fncWriteContactCsvLine(rows.objCursor, *objColumns, *objLookups, objWriter);
            } else {
                // Next records the UID and advances its row count, so it has to be called exactly
                // once for each card.
                fncWriteVCard(rows.objCursor, *objColumns, *objLookups,
                              objUids->Next(rows.objCursor, *objColumns), objWriter);
            }
        };
        return Status::OK();
    };
    // Setting fncRowFileName is what makes one file per contact; the other two formats leave it
    // unset and get a single file.
    if (*enuFormat == ContactsFormat::VCards) {
        objPlan.fncRowFileName = [](const RecordCursor& objCursor) -> QString {
            // Uses the plain text, without vCard escaping, as this is a file name; First "Ann" and
            // Last "Lee" give "Ann Lee".
            return objCursor.Field(QStringLiteral("First")).StringValue() + u' ' +
                   objCursor.Field(QStringLiteral("Last")).StringValue();
        };
    }
    objPlan.strBannerText = QStringLiteral("Contacts extraction is completed successfully.");
    // The plan must be complete by now, callbacks included, because the run starts with this call.
    fncRunSingleFileExport(objHost, objPlan);
}

}  // namespace Export
