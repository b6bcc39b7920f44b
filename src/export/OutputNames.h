#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

namespace Export {

// The names that one export gives the files it writes into one folder, made from backup data: each
// is one path component (fncSafeFileName) of at most 255 bytes of UTF-8, cut at whole characters
// (fncFitFileName), and no two are alike, letter case ignored (the folder may lie on a file system
// that ignores it). A name given before in the export gets " (2)", " (3)"... before its extension.
//
// The counter of a name is kept under the name as written, after it was cut to fit, so names that
// differ only past the cut continue its count instead of trying every number again: the names of n
// files cost a number of tries that grows linearly with n.
class OutputNames
{
  public:
    // Whether a candidate name may not be used (something in the folder takes it); it is then
    // passed over for good, and the next number is tried.
    using NameTaken = std::function<bool(const QString& strName)>;

    // The name for a file whose name from the backup is strStem followed by strSuffix (its
    // extension with the dot, or empty): the first of strStem + strSuffix, strStem + " (2)" +
    // strSuffix, ... that this export did not give before and fncTaken (when set) does not refuse.
    QString Next(const QString& strStem, const QString& strSuffix, const NameTaken& fncTaken = {});

  private:
    QSet<QString> clsGiven;                // case-folded names given or passed over
    QHash<QString, qint64> dtnNextNumber;  // case-folded first name -> the number to try next
};

}  // namespace Export
