/*
 * Checks a keyed list that finds entries without regard to letter case and keeps them in the order
 * they were added. Entries are read both by position and by key, because the two views must still
 * agree after a value is replaced or a key is removed.
 */
#include <gtest/gtest.h>

#include "platform/VariantMap.h"

namespace {

TEST(VariantMap, KeepsInsertionOrderAndIgnoresLetterCase)
{
    VariantMap map;
    // More than ten keys, in an order no sorting would give.
    const QStringList keys = {QStringLiteral("zeta"), QStringLiteral("Alpha"), QStringLiteral("10"),
                              QStringLiteral("2"),    QStringLiteral("mid"),   QStringLiteral("b"),
                              QStringLiteral("a"),    QStringLiteral("Z2"),    QStringLiteral("y"),
                              QStringLiteral("x"),    QStringLiteral("1")};
    // Each value is its own insertion index, so the loop below proves the order and the pairing of
    // key and value at once.
    for (int i = 0; i < keys.size(); ++i) {
        map.SetValue(keys[i], i);
    }
    ASSERT_EQ(map.Count(), keys.size());
    for (int i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(map.Key(i), keys[i]);
        EXPECT_EQ(map.ValueAt(i).toInt(), i);
    }
    EXPECT_TRUE(map.HasKey(QStringLiteral("ALPHA")));
    EXPECT_EQ(map.Value(QStringLiteral("aLpHa")).toInt(), 1);

    // Setting a key in another case replaces the value in place and keeps the first spelling.
    map.SetValue(QStringLiteral("ZETA"), QStringLiteral("new"));
    EXPECT_EQ(map.Count(), keys.size());
    EXPECT_EQ(map.Key(0), QStringLiteral("zeta"));
    EXPECT_EQ(map.Value(QStringLiteral("zeta")).toString(), QStringLiteral("new"));

    EXPECT_FALSE(map.Value(QStringLiteral("missing")).isValid());
    EXPECT_FALSE(map.HasKey(QStringLiteral("missing")));
}

TEST(VariantMap, RemoveMovesLaterKeysUp)
{
    VariantMap map;
    map.SetValue(QStringLiteral("a"), 1);
    map.SetValue(QStringLiteral("b"), 2);
    map.SetValue(QStringLiteral("c"), 3);
    // The first call matches "b" in another case; the second finds nothing left and returns false.
    EXPECT_TRUE(map.Remove(QStringLiteral("B")));
    EXPECT_FALSE(map.Remove(QStringLiteral("b")));
    ASSERT_EQ(map.Count(), 2);
    // With "b" gone, "c" moves from position 2 to 1. The lookup by name must follow it, and "d"
    // then takes the free position 2.
    EXPECT_EQ(map.Key(1), QStringLiteral("c"));
    EXPECT_EQ(map.Value(QStringLiteral("c")).toInt(), 3);
    map.SetValue(QStringLiteral("d"), 4);
    EXPECT_EQ(map.Key(2), QStringLiteral("d"));
    map.Clear();
    EXPECT_EQ(map.Count(), 0);
    EXPECT_FALSE(map.HasKey(QStringLiteral("a")));
}

}  // namespace
