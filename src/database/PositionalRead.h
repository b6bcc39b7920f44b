#pragma once

#include <QtGlobal>

// Reads up to intBytes bytes of the file open at intDescriptor, from intOffset, into pBuffer,
// with pread (the descriptor's position stays where it was), again after a signal interrupted it.
// Gives the bytes read: fewer than intBytes only at the end of the file; -1 when a read fails.
qint64 fncReadAt(int intDescriptor, char* pBuffer, qint64 intBytes, qint64 intOffset);
