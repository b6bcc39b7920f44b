#pragma once

#include <QString>
#include <utility>

// One backup profile of the backup folder: the name the profile list shows for it and the absolute
// path of its folder. Both are set by the constructor and never change afterwards.
class ClsBackupProfile
{
  public:
    // strName: the text shown in the profile list. strPath: the absolute path of the profile
    // folder, ending with "/", so that a file name appended to it names a file inside.
    ClsBackupProfile(QString strName, QString strPath)
        : strNameText(std::move(strName)), strPathText(std::move(strPath))
    {}

    const QString& strName() const { return strNameText; }

    const QString& strPath() const { return strPathText; }

  private:
    QString strNameText;
    QString strPathText;
};
