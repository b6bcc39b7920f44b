#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "backup/ClsBackupProfile.h"
#include "export/ExportHost.h"
#include "manifest/ClsMbdb.h"
#include "platform/FileItem.h"

// An export host without widgets: a test sets the profile, manifest, device name and counts, runs
// an export, then reads what it did to the progress bar and the banner.
class FakeExportHost final : public ExportHost
{
  public:
    // The selected profile; nothing means no row is selected.
    std::optional<ClsBackupProfile> objProfile;
    ClsMbdb objManifest;
    QString strDeviceName;
    QHash<CountKind, QString> dtnCounts;  // a kind not set reads as empty text

    // What the export did.
    QList<int> clsProgressValues;  // every value set, in order
    bool blnProgressVisible = false;
    int intProgressHides = 0;
    int intYields = 0;

    // Called at every Yield with the number of yields so far (from 1): what another program does
    // while the export runs.
    std::function<void(int)> fncDuringYield;

    struct Banner
    {
        QString strText;
        QString strAction;
        FileItem objTarget;
    };

    std::optional<Banner> objBanner;  // the last banner shown
    int intBanners = 0;

    const ClsBackupProfile* SelectedProfile() const override
    {
        return objProfile ? &*objProfile : nullptr;
    }

    const ClsMbdb& Manifest() const override { return objManifest; }

    QString DeviceName() const override { return strDeviceName; }

    QString CountText(CountKind kind) const override { return dtnCounts.value(kind); }

    void SetProgress(int intValue) override
    {
        blnProgressVisible = true;
        clsProgressValues.append(intValue);
    }

    void HideProgress() override
    {
        blnProgressVisible = false;
        ++intProgressHides;
    }

    void ShowBanner(const QString& strText, const QString& strAction,
                    const FileItem& target) override
    {
        objBanner = Banner{strText, strAction, target};
        ++intBanners;
    }

    void Yield() override
    {
        ++intYields;
        if (fncDuringYield) {
            fncDuringYield(intYields);
        }
    }
};
