#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QMap>
#include <QString>

#include "backup/BackupGlobals.h"
#include "platform/ScriptedDialogs.h"
#include "support/BackupBuilder.h"
#include "support/FakeExportHost.h"

// One profile of a backup built by the test, the host of an export run on it, and a folder to
// export into, all inside one temporary folder. The encrypted flag is cleared for the test's run
// and again afterwards.
class MediaFixture
{
  public:
    MediaFixture()
        : profile(backup.AddStandardProfile(QStringLiteral("profile"), QStringLiteral("Ana"))),
          strOut(backup.TempPath() + QStringLiteral("out/"))
    {
        blnBackupEncrypted = false;
        QDir().mkpath(strOut);
    }

    ~MediaFixture() { blnBackupEncrypted = false; }

    MediaFixture(const MediaFixture&) = delete;
    MediaFixture& operator=(const MediaFixture&) = delete;

    // Selects the profile in the host with its manifest as written so far, as a profile parse
    // would.
    FakeExportHost& Host()
    {
        host.objProfile = ClsBackupProfile(QStringLiteral("Ana"), profile.Path());
        const FileItem manifest =
            *FileItem::FromPath(profile.Path() + QStringLiteral("Manifest.mbdb"));
        host.objManifest = ClsMbdb(&manifest);
        return host;
    }

    // The folder the tests export into, as an item.
    FileItem OutFolder() const { return *FileItem::FromPath(strOut); }

    // Every entry of the export folder (hidden ones too) with its content; a folder or link
    // reads as empty bytes.
    QMap<QString, QByteArray> Output() const
    {
        QMap<QString, QByteArray> dtnFiles;
        const QStringList clsNames = QDir(strOut).entryList(QDir::AllEntries | QDir::Hidden |
                                                            QDir::System | QDir::NoDotAndDotDot);
        for (const QString& strName : clsNames) {
            QFile file(strOut + strName);
            dtnFiles.insert(strName,
                            file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return dtnFiles;
    }

    // Queues the answers of one export: the export folder for the folder chooser, then clsAnswers
    // for the questions, in order.
    void Answer(ScriptedDialogs& dialogs, const QList<int>& clsAnswers) const
    {
        dialogs.AnswerFolder(strOut);
        for (const int intAnswer : clsAnswers) {
            dialogs.AnswerBox(intAnswer);
        }
    }

    // A file of the export folder written before the export.
    void Existing(const QString& strName, const QByteArray& bytContent) const
    {
        QFile file(strOut + strName);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytContent) != bytContent.size()) {
            qFatal("cannot write %s", qPrintable(strOut + strName));
        }
    }

    BackupBuilder backup;
    ProfileBuilder& profile;
    FakeExportHost host;
    const QString strOut;
};
