#pragma once

struct sqlite3;

// SQL's printf() and format() on one connection, bounded by the connection's longest value
// (SQLITE_LIMIT_LENGTH, read at every call) as the other functions that make values are, and in
// time by the text they make, not by the numbers their format holds.
//
// The SQLite of some systems (3.40, Debian 12's) gives NULL in place of a printf() text longer
// than the limit, which a query would then read as a value, and writes the characters of a "%c"
// with a large precision one by one even past the limit: printf('%.300000000c', 'w') takes
// seconds of one step of a statement, which no work budget can interrupt, and gives NULL. A view
// of a file from a backup may ask for either. On a connection given to fncInstallBoundedPrintf:
//  - a result longer than the limit makes the statement fail with SQLITE_TOOBIG, as it does in
//    later versions of SQLite, and as every other value too long does;
//  - a format whose conversions ask SQLite to write more characters than the limit fails so at
//    once, before SQLite writes any: the characters of its "%c" conversions (the precision, or 1)
//    and the digits of its floating conversions ("%f", "%e", "%E", "%g", "%G": the precision, 6
//    when none is given) count together, as SQLite writes every one of those digits before "%g"
//    or the "!" flag takes the trailing zeros away. So one call takes time in proportion to the
//    limit and to the format and arguments it is given (each at most the limit), never to a
//    number written in the format or given for a "*";
//  - every other call gives exactly what the library's own printf() gives (SQLite's printf()
//    makes the text, on a private in-memory connection): the same text for every format, flag
//    and argument, NULL for a NULL format, for no argument at all, and for a format that writes
//    nothing (an empty one, or one that begins with a conversion SQLite does not know).
// The one result the library gives that this does not is a short text of a format whose
// floating conversions ask for more digits than the limit, each of whose trailing zeros is taken
// away ("%.200000g%.200000g" against a limit of 256 KiB): it fails as too long.
//
// The functions replace the library's own on this connection only, for the statements prepared
// from then on, views of the file included (they are innocuous and deterministic, as SQLite's
// own are, so a schema that is not trusted may use them). The private connection is made at the
// first call and closed with the connection. Gives SQLITE_OK, or SQLite's error code when the
// two could not be registered (out of memory): the connection is then not bounded so, and is not
// to be read.
int fncInstallBoundedPrintf(sqlite3* db);
