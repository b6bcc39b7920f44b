#pragma once

#include <QtGlobal>

#include "database/SqlDatabase.h"

// Sets SQLite's work budget (SqlDatabase::SetWorkBudget) while it lives and puts the one before
// back when it goes, so that a test of a query without end is over in moments, sanitizers and all.
class ScopedWorkBudget
{
  public:
    explicit ScopedWorkBudget(quint64 intSteps) : intSaved(SqlDatabase::SetWorkBudget(intSteps)) {}

    ~ScopedWorkBudget() { SqlDatabase::SetWorkBudget(intSaved); }

    ScopedWorkBudget(const ScopedWorkBudget&) = delete;
    ScopedWorkBudget& operator=(const ScopedWorkBudget&) = delete;

  private:
    quint64 intSaved;
};

// Sets the work per byte and the floor size of the connections made while it lives
// (SqlDatabase::SetFileLimits) and puts the ones before back when it goes, so that a test runs a
// connection out of work, or of value length, with a small database and in moments.
class ScopedFileLimits
{
  public:
    ScopedFileLimits(quint64 intWorkPerByte, qint64 intFloorBytes)
        : objSaved(SqlDatabase::SetFileLimits({intWorkPerByte, intFloorBytes}))
    {}

    ~ScopedFileLimits() { SqlDatabase::SetFileLimits(objSaved); }

    ScopedFileLimits(const ScopedFileLimits&) = delete;
    ScopedFileLimits& operator=(const ScopedFileLimits&) = delete;

  private:
    SqlDatabase::FileLimits objSaved;
};
