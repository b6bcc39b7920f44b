#pragma once

#include <QByteArray>

// Sets one environment variable (for example HOME) for the life of the object and puts the
// previous value back afterwards, or removes the variable when it was not set.
class ScopedEnvironment
{
  public:
    ScopedEnvironment(const char* pName, const QByteArray& bytValue);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* pVariable;
    QByteArray bytPrevious;
    bool blnHadPrevious;
};
