#pragma once

#include <QList>
#include <QString>
#include <utility>

#include "platform/OutputFolder.h"

namespace Export {

// The files that one export put in place under names that nothing in their folder held before it
// began: what an export that ends without its output (its database could not be read to the end,
// say) takes away again, so that it leaves nothing of its own behind. An entry that was there
// before is never among them and stays as it is (a file that the export replaced after the user's
// Yes stays replaced). Keeps the folders open while it lives.
class NewFiles
{
  public:
    // Notes the file strName that the export has just put in place in objFolder, under a name
    // that nothing in the folder held before.
    void Add(const OutputFolder& objFolder, const QString& strName);

    // How many files were noted.
    qsizetype Count() const { return clsFiles.size(); }

    // Removes every file noted, the last first (one that cannot be removed stays), and forgets
    // them.
    void RemoveAll();

  private:
    QList<std::pair<OutputFolder, QString>> clsFiles;
};

}  // namespace Export
