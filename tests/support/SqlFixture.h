#pragma once

#include <QList>
#include <QString>

#include "platform/Status.h"

// Creates (or replaces) an SQLite database file at strPath and runs the SQL text in it (any number
// of statements). Fails with the SQLite message when a statement fails.
Status fncCreateDatabase(const QString& strPath, const QString& strSql);

// The page numbers of the pages of one kind ("leaf", "internal", "overflow") of a table of the
// database at strPath, as SQLite's own page statistics give them; empty when they cannot be read.
// Tests overwrite such pages to damage a database where only the later rows reach.
QList<qint64> fncTablePages(const QString& strPath, const char* pTable, const char* pKind);
