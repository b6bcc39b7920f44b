#pragma once

#include <QByteArray>

// Whether a binary property list can be expanded into a tree safely: it is well formed as far as
// its containers go (trailer, offset table, the markers, counts and references of arrays, sets and
// dictionaries inside the file) and the tree it expands to, with shared objects expanded at every
// place they are named, nests at most intMaxDepth levels and holds not many more nodes than the
// file has bytes. A reference cycle nests without end and so does not fit either.
//
// The check walks at most that many nodes: its time and memory grow with the file's size only. A
// file that does not fit must not be handed to a converter that expands every reference (libplist
// does, recursively): a small file could otherwise take gigabytes or exhaust the stack.
bool fncBinaryPlistWithinLimits(const QByteArray& bytFile, int intMaxDepth);
