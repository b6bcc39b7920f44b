#pragma once

#include <QtGlobal>

#include "platform/SqlDatabase.h"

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
