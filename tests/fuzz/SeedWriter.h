#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

// The seeds a fuzzer starts from: the name of each file and its bytes.
using FuzzSeeds = std::vector<std::pair<QString, QByteArray>>;

// The whole work of a program that writes the seeds of one fuzzer, run once the program's
// QCoreApplication exists, on its arguments:
//
//   PROGRAM FOLDER           writes every seed of clsSeeds into FOLDER under its name
//   PROGRAM --check FOLDER   checks that FOLDER holds each seed's bytes under its name, and that
//                            fncReadError, the application's reader run on the seed, gives an
//                            empty text (else what the reader found wrong)
//
// Gives the program's exit code: 0 on success; 1 when a file cannot be written, or a check fails
// (each failure is told on stderr, naming the file); 2, with the usage told on stderr under
// strProgram, for other arguments.
int fncRunSeedWriter(const QString& strProgram, const FuzzSeeds& clsSeeds,
                     const std::function<QString(const QByteArray&)>& fncReadError);
