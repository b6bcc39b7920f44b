#include <gtest/gtest.h>

#include "plist/PlistTestSupport.h"
#include "plist/plistDocument.h"

namespace {

// Values that hold "alpha" in some letter case: root "name", "list" element 0, the dictionary at
// "list" element 1 (its own "name"), and root "after". An empty dictionary comes first; a key that
// holds the text ("alphaKey") has a value that does not.
QStringList SearchBody()
{
    return Body({"<key>empty</key>",
                 "<dict/>",
                 "<key>name</key>",
                 "<string>Alpha</string>",
                 "<key>list</key>",
                 "<array>",
                 "\t<string>xalphax</string>",
                 "\t<dict>",
                 "\t\t<key>name</key>",
                 "\t\t<string>ALPHA</string>",
                 "\t\t<key>none</key>",
                 "\t\t<array/>",
                 "\t</dict>",
                 "</array>",
                 "<key>alphaKey</key>",
                 "<integer>42</integer>",
                 "<key>flag</key>",
                 "<true/>",
                 "<key>after</key>",
                 "<string>alphabet</string>"});
}

// The match the document describes: "<node name>/<key>=<value> (<type>)".
QString Match(const plist& document)
{
    if (document.foundDict == nullptr) {
        return QStringLiteral("none|") + document.foundKey + document.foundValue +
               document.foundType;
    }
    return document.foundDict->name + u'/' + document.foundKey + u'=' + document.foundValue +
           QStringLiteral(" (") + document.foundType + u')';
}

TEST(plist, FindAndFindNextReportEachMatchOnceInWalkOrder)
{
    BodyDocument doc(SearchBody());
    plist& document = doc.document;

    QStringList clsMatches;
    ASSERT_TRUE(document.Find(QStringLiteral("ALPHA")));
    clsMatches.append(Match(document));
    while (document.FindNext(QStringLiteral("alpha"))) {
        clsMatches.append(Match(document));
    }
    EXPECT_EQ(clsMatches, QStringList({QStringLiteral("root/name=Alpha (string)"),
                                       QStringLiteral("list/0=xalphax (string)"),
                                       QStringLiteral("1/name=ALPHA (string)"),
                                       QStringLiteral("root/after=alphabet (string)")}));
    // Nothing more, and the last match stays described.
    EXPECT_FALSE(document.FindNext(QStringLiteral("Alpha")));
    EXPECT_EQ(Match(document), QStringLiteral("root/after=alphabet (string)"));
    // The search added nothing to the tree.
    EXPECT_EQ(doc.Root().count(), 6);
    EXPECT_EQ(doc.Root().child(QStringLiteral("empty"))->count(), 0);

    // Another text starts over; the next call with it continues from its first match.
    ASSERT_TRUE(document.FindNext(QStringLiteral("alphab")));
    EXPECT_EQ(Match(document), QStringLiteral("root/after=alphabet (string)"));
    EXPECT_FALSE(document.FindNext(QStringLiteral("alphab")));

    // Find starts over with the same text.
    ASSERT_TRUE(document.Find(QStringLiteral("alpha")));
    EXPECT_EQ(Match(document), QStringLiteral("root/name=Alpha (string)"));
}

TEST(plist, FindComparesStoredValueTextsOnly)
{
    struct Case
    {
        const char* search;
        QString match;
    };

    const Case cases[] = {
        {"42", QStringLiteral("root/alphaKey=42 (integer)")},
        {"TRU", QStringLiteral("root/flag=true (boolean)")},
        {"list", QStringLiteral("none|")},      // a container's key is never compared
        {"alphaKey", QStringLiteral("none|")},  // nor a scalar's key
        {"nowhere", QStringLiteral("none|")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.search);
        BodyDocument doc(SearchBody());
        doc.document.Find(QStringLiteral("alpha"));  // a match to be cleared
        EXPECT_EQ(doc.document.Find(QString::fromLatin1(c.search)), c.match != u"none|");
        EXPECT_EQ(Match(doc.document), c.match);
    }

    // After a search without a match every scalar entry is marked unreported.
    BodyDocument doc(SearchBody());
    EXPECT_FALSE(doc.document.Find(QStringLiteral("nowhere")));
    for (const char* pKey : {"name", "alphaKey", "flag", "after"}) {
        EXPECT_TRUE(doc.Root().searched.HasKey(QString::fromLatin1(pKey))) << pKey;
        EXPECT_FALSE(doc.Root().searched.Value(QString::fromLatin1(pKey)).toBool()) << pKey;
    }
    EXPECT_FALSE(doc.Root().searched.HasKey(QStringLiteral("list")));
}

TEST(plist, ClearSearchMakesEveryEntryUnreported)
{
    BodyDocument doc(SearchBody());
    plist& document = doc.document;
    ASSERT_TRUE(document.Find(QStringLiteral("alpha")));
    ASSERT_TRUE(document.FindNext(QStringLiteral("alpha")));
    document.ClearSearch(document.root.get());
    ASSERT_TRUE(document.FindNext(QStringLiteral("alpha")));
    EXPECT_EQ(Match(document), QStringLiteral("root/name=Alpha (string)"));
}

TEST(plist, SearchOfAnEmptyDocumentFindsNothing)
{
    NewDocument doc;
    EXPECT_FALSE(doc.document.Find(QStringLiteral("x")));
    EXPECT_FALSE(doc.document.FindNext(QStringLiteral("x")));
    EXPECT_EQ(doc.Root().count(), 0);
    EXPECT_EQ(doc.Root().searched.Count(), 0);
}

}  // namespace
