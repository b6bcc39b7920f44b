/*
 * Checks how text is cut into lines, from bytes in memory and from a path where no file exists.
 * The loop asks EndOfFile before each ReadLine, so the reader has to know in advance whether
 * another line remains.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/FileItem.h"
#include "platform/TextReader.h"

namespace {

TEST(TextReader, SplitsAtEveryKindOfLineEnding)
{
    struct Case
    {
        const char* name;
        QByteArray text;
        QStringList lines;
    };

    // An ending closes its line and opens no further one: "a\nb\n" and "a\nb" both give two lines,
    // while "\n\na" gives two empty lines before "a".
    const Case cases[] = {
        {"LF", "a\nb\n", {QStringLiteral("a"), QStringLiteral("b")}},
        {"CR LF", "a\r\nb\r\n", {QStringLiteral("a"), QStringLiteral("b")}},
        {"CR", "a\rb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"no ending at the end", "a\nb", {QStringLiteral("a"), QStringLiteral("b")}},
        {"empty lines", "\n\na", {QString(), QString(), QStringLiteral("a")}},
        {"UTF-8", "Ana\xE2\x80\x99s iPhone\n", {QStringLiteral("Ana\u2019s iPhone")}},
        {"empty text", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextReader reader(c.text);
        QStringList lines;
        while (!reader.EndOfFile()) {
            lines.append(reader.ReadLine());
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(reader.ReadLine().isEmpty());
    }
}

TEST(TextReader, MissingFileIsReportedAndReadsAsEmpty)
{
    QTemporaryDir dir;
    TextReader reader;
    EXPECT_EQ(reader.Open(*FileItem::FromPath(dir.path() + QStringLiteral("/none")), 100).code(),
              Status::Code::NotFound);
    EXPECT_TRUE(reader.EndOfFile());
}

}  // namespace
