/*
 * Builds the surroundings of one SMS export and turns the questions it asked into lines of text. A
 * test creates a World, stores a database, queues answers and runs the export, then compares
 * Script() and the files of the output folder. The constructor changes global profile flags and
 * the destructor puts them back, so the export has to run while the World is alive.
 */
#include "export/sms/SmsFixtures.h"

#include <gtest/gtest.h>

#include <QFile>

#include "backup/DataCounts.h"

namespace SmsFixtures {

World::World()
{
    // The members' initializers have already saved the old flags when this body runs, so
    // overwriting them here loses nothing.
    blnBackupEncrypted = false;
    intOSVersionMajor = 6;
    objProfile = &objBackup.AddProfile(QStringLiteral("0123456789abcdef"));
    objHost.objProfile.emplace(QStringLiteral("Phone"), objProfile->Path());
    objHost.strDeviceName = QStringLiteral("Phone");
    for (const CountKind kind : {CountKind::SMSReceived, CountKind::SMSSent}) {
        // Any number above zero gets past the count check; it need not match the rows in the
        // database.
        objHost.dtnCounts.insert(kind, QStringLiteral("100"));
    }
}

World::~World()
{
    blnBackupEncrypted = blnSavedEncrypted;
    intOSVersionMajor = intSavedOSMajor;
}

void World::Messages(const char* pSql)
{
    objProfile->AddDatabase(BackupDatabases::kMessages, QString::fromUtf8(pSql));
}

void World::AnswerFormatAndFolder(const QString& strFormat)
{
    objDialogs.AnswerMenu(strFormat);
    objDialogs.AnswerFolder(objOutput.path());
}

QString World::OutputPath(const QString& strName) const
{
    return objOutput.path() + u'/' + strName;
}

QStringList World::Script() const
{
    QStringList clsLines;
    for (const ScriptedDialogs::Question& question : objDialogs.Questions()) {
        switch (question.kind) {
            case ScriptedDialogs::Question::Kind::Menu:
                clsLines.append(QStringLiteral("menu ") + question.clsItems.join(u'|'));
                break;
            case ScriptedDialogs::Question::Kind::Folder:
                clsLines.append(QStringLiteral("folder"));
                break;
            case ScriptedDialogs::Question::Kind::Box:
                clsLines.append(
                    QStringLiteral("box %1 %2").arg(question.intCode).arg(question.strText));
                break;
            case ScriptedDialogs::Question::Kind::Message:
                clsLines.append(QStringLiteral("message ") + question.strText);
                break;
        }
    }
    return clsLines;
}

QByteArray ReadFile(const QString& strPath)
{
    QFile file(strPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& strPath, const QByteArray& bytContent)
{
    QFile file(strPath);
    // A failed ASSERT leaves only this function; the calling test is marked as failed but runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytContent), bytContent.size());
}

}  // namespace SmsFixtures
