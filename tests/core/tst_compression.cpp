/*
 * Checks compressText and decompressText against each other. A long, repetitive text must come
 * back unchanged, begin with the header bytes the test expects and shrink well, and empty input
 * must give empty output. Damaged streams must fail with an error message and an empty output, and
 * the optional size limit must stop large output.
 */
#include "testutil.h"

#include "core/kpa/compression.h"

using namespace kelp;

TEST(Compression, RoundTripAndHeader)
{
    const QByteArray text = QByteArray("<chapter>A\r\n").repeated(1000);
    const QByteArray z = compressText(text);
    EXPECT_TRUE(z.startsWith("\x78\xDA"));
    // 12 bytes repeated 1000 times is 12000 bytes, so the stream must be under 1200 bytes.
    EXPECT_LT(z.size(), text.size() / 10);
    QByteArray out;
    QString error;
    ASSERT_TRUE(decompressText(z, &out, &error));
    EXPECT_EQ(out, text);

    // Bytes after the end of the stream are not read.
    ASSERT_TRUE(decompressText(QByteArray(z + "trailing junk"), &out, &error));
    EXPECT_EQ(out, text);
}

TEST(Compression, EmptyInputGivesEmptyOutput)
{
    // The output starts non-empty, so the test shows that empty input clears it rather than
    // leaving it alone.
    QByteArray out("x");
    QString error;
    EXPECT_TRUE(decompressText(QByteArray(), &out, &error));
    EXPECT_TRUE(out.isEmpty());
    QByteArray back;
    ASSERT_TRUE(decompressText(compressText(QByteArray()), &back, &error));
    EXPECT_TRUE(back.isEmpty());
}

TEST(Compression, BadStreamsFail)
{
    const QByteArray z = compressText(QByteArray("hello world, hello world").repeated(50));
    // Each of these must fail on its own; the message must not be empty and the output must stay
    // empty.
    const QByteArray cases[] = {
        z.left(z.size() - 1), // truncated trailer
        z.left(z.size() / 2), // truncated data
        QByteArray("not zlib at all"), // no header
        QByteArray(64, '\0'), // NUL bytes
        QByteArray("\x78\xDA", 2), // header only
    };
    for (const QByteArray &c : cases) {
        QByteArray out;
        QString error;
        EXPECT_FALSE(decompressText(c, &out, &error)) << c.toHex().constData();
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(out.isEmpty());
    }
}

TEST(Compression, InflationIsBounded)
{
    const QByteArray bomb = compressText(QByteArray(8 * 1024 * 1024, 'a'));
    QByteArray out;
    QString error;
    // 8 MiB of one byte compresses small, but inflating it past the 1 MiB limit fails and leaves
    // no partial output.
    EXPECT_FALSE(decompressText(bomb, &out, &error, 1024 * 1024));
    EXPECT_TRUE(out.isEmpty());
    // A limit equal to the inflated size is allowed, so the bound includes the limit itself.
    EXPECT_TRUE(decompressText(bomb, &out, &error, 8 * 1024 * 1024));
    EXPECT_EQ(out.size(), 8 * 1024 * 1024);
}
