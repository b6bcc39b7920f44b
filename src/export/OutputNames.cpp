#include "export/OutputNames.h"

#include <algorithm>

#include "backup/TextEscaping.h"
#include "platform/OutputFolder.h"

namespace Export {

namespace {

// The name with the number intNumber (none for 1): strStem, cut to fit, then " (n)" and strSuffix.
QString NumberedName(const QString& strStem, const QString& strSuffix, qint64 intNumber)
{
    const QString strNumber = intNumber == 1 ? QString() : QStringLiteral(" (%1)").arg(intNumber);
    return fncSafeFileName(fncFitFileName(strStem, strNumber + strSuffix));
}

}  // namespace

QString OutputNames::Next(const QString& strStem, const QString& strSuffix,
                          const NameTaken& fncTaken)
{
    const QString strFirst = NumberedName(strStem, strSuffix, 1);
    qint64& intNext = dtnNextNumber[strFirst.toCaseFolded()];
    for (qint64 intNumber = std::max<qint64>(intNext, 1);; ++intNumber) {
        QString strName = intNumber == 1 ? strFirst : NumberedName(strStem, strSuffix, intNumber);
        const QString strKey = strName.toCaseFolded();
        intNext = intNumber + 1;
        if (clsGiven.contains(strKey)) {
            continue;
        }
        clsGiven.insert(strKey);
        if (!fncTaken || !fncTaken(strName)) {
            return strName;
        }
    }
}

}  // namespace Export
