/*
 * Swaps one environment variable and restores it, with a separate flag because qgetenv gives empty
 * bytes for unset and empty variables alike.
 */
#include "support/ScopedEnvironment.h"

#include <QtGlobal>

// Only the pointer to the name is kept, so the name must outlive the object.
ScopedEnvironment::ScopedEnvironment(const char* pName, const QByteArray& bytValue)
    : pVariable(pName),
      bytPrevious(qgetenv(pName)),
      blnHadPrevious(qEnvironmentVariableIsSet(pName))
{
    qputenv(pVariable, bytValue);
}

ScopedEnvironment::~ScopedEnvironment()
{
    if (blnHadPrevious) {
        qputenv(pVariable, bytPrevious);
    } else {
        qunsetenv(pVariable);
    }
}
