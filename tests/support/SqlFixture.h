#pragma once

#include <QString>

#include "platform/Status.h"

// Creates (or replaces) an SQLite database file at strPath and runs the SQL text in it (any number
// of statements). Fails with the SQLite message when a statement fails.
Status fncCreateDatabase(const QString& strPath, const QString& strSql);
