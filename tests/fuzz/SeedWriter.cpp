/*
 * Takes the folder from the program's arguments and goes through the seeds once, either writing
 * each one or comparing it with the file on disk. A check runs on to the last seed and remembers a
 * failure in intResult, while a failed write ends the run at once.
 */
#include "fuzz/SeedWriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <cstdio>

int fncRunSeedWriter(const QString& strProgram, const FuzzSeeds& clsSeeds,
                     const std::function<QString(const QByteArray&)>& fncReadError)
{
    const QStringList clsArguments = QCoreApplication::arguments();
    const bool blnCheck =
        clsArguments.size() == 3 && clsArguments.at(1) == QStringLiteral("--check");
    if (clsArguments.size() != 2 && !blnCheck) {
        std::fprintf(stderr, "usage: %s [--check] FOLDER\n", qPrintable(strProgram));
        return 2;
    }
    const QString strFolder = clsArguments.last();
    int intResult = 0;
    for (const auto& [strName, bytSeed] : clsSeeds) {
        QFile file(strFolder + u'/' + strName);
        if (blnCheck) {
            const QString strError = fncReadError(bytSeed);
            if (!strError.isEmpty()) {
                std::fprintf(stderr, "%s is not read whole: %s\n", qPrintable(strName),
                             qPrintable(strError));
                intResult = 1;
            }
            // A file that cannot be opened counts as different, so a missing seed gets the same
            // message as a stale one.
            if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytSeed) {
                std::fprintf(stderr, "%s differs from what %s writes: run it on the folder again\n",
                             qPrintable(file.fileName()), qPrintable(strProgram));
                intResult = 1;
            }
            continue;
        }
        // QFile buffers what it is given, so without the flush a full disk could show only when
        // the file closes, too late for the exit code.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytSeed) != bytSeed.size() || !file.flush()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
            return 1;
        }
    }
    return intResult;
}
