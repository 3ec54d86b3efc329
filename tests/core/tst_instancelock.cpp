#include "testutil.h"

#include "core/system/instancelock.h"

#include <QCoreApplication>

using namespace kelp;

TEST(InstanceKey, RemovesSeparatorsKeepsCaseAndDoubleByteCharacters)
{
    struct Row
    {
        QString program, argument, key;
    };
    const Row rows[] = {
        {"kelpwood", "/home/u/My Docs/a-b,c.kpa", "kelpwoodhomeuMyDocsabckpa"},
        {"kelpwood", "C:\\文書\\表.kpa", "kelpwoodC:文書表kpa"},
        {"kelpwood", "", "kelpwood"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(instanceKey(r.program, r.argument), r.key);
    // Paths differing only by a hyphen share a key; letter case does not.
    EXPECT_EQ(instanceKey("k", "a-b.kpa"), instanceKey("k", "ab.kpa"));
    EXPECT_NE(instanceKey("k", "A.kpa"), instanceKey("k", "a.kpa"));
}

TEST(InstanceLock, OneHolderPerKeyAndFreedOnRelease)
{
    const QString key
        = QStringLiteral("kelpwood-test-") + QString::number(QCoreApplication::applicationPid());
    {
        InstanceLock first(key);
        ASSERT_TRUE(first.tryLock());
        // flock locks belong to the open file, so a second open in this process
        // competes like another process would.
        InstanceLock second(key);
        EXPECT_FALSE(second.tryLock());
        EXPECT_TRUE(second.errorString().isEmpty());

        InstanceLock other(key + QStringLiteral("x"));
        EXPECT_TRUE(other.tryLock());
    }
    InstanceLock again(key);
    EXPECT_TRUE(again.tryLock());
    EXPECT_LE(InstanceLock::serverName(QString(5000, QLatin1Char('a'))).size(), 60);
}
