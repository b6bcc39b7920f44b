#include "export/NewFiles.h"

namespace Export {

void NewFiles::Add(const OutputFolder& objFolder, const QString& strName)
{
    clsFiles.append({objFolder, strName});
}

void NewFiles::RemoveAll()
{
    for (auto it = clsFiles.crbegin(); it != clsFiles.crend(); ++it) {
        it->first.Remove(it->second);
    }
    clsFiles.clear();
}

}  // namespace Export
