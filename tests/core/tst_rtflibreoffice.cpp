// The RTF the writer makes opens in LibreOffice and gives the text LibreOffice reads from
// the original file: every file of the shared corpus, read, written and converted to text
// by the real soffice (scripts/setup.sh installs it with KELP_OFFICE_DEPS=1).

#include "testutil.h"

#include "core/rtf/rtfreader.h"
#include "core/rtf/rtfwriter.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

// Whitespace differs between the two by nature (the writer ends every paragraph the same
// way, LibreOffice writes a table cell's end as a line of its own, and its text export
// writes some runs of spaces with the narrow spaces U+2002-U+2006): runs of any space
// count as one. Bullet labels too: the writer writes bullet lists in the rich edit
// control's form (\pn), one glyph per list, where the original may name any glyph for a
// level (LibreOffice writes U+25E6 for a second level's U+2043): a label that is one
// bullet glyph on its own counts as "•".
QString normalised(const QString &text)
{
    static const QRegularExpression space(
        QStringLiteral("[\\s\\x{00a0}\\x{2000}-\\x{200a}\\x{202f}\\x{205f}\\x{3000}]+"));
    static const QRegularExpression bullet(QStringLiteral(
        "(^| )[\\x{2022}\\x{25e6}\\x{2043}\\x{25aa}\\x{25cf}\\x{25cb}\\x{00b7}\\x{2023}"
        "\\x{25a0}\\x{f0b7}](?= |$)"));
    QString t = text;
    t.remove(QChar(0xfeff));
    t.replace(space, QStringLiteral(" "));
    t.replace(bullet, QStringLiteral("\\1\u2022"));
    return t.trimmed();
}

} // namespace

TEST(RtfLibreOffice, WrittenCorpusFilesGiveLibreOfficeTheOriginalsText)
{
    KELP_REQUIRE_CORPUS();
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        GTEST_SKIP() << "LibreOffice (soffice) is not installed: KELP_OFFICE_DEPS=1 "
                        "scripts/setup.sh installs libreoffice-writer-nogui";
    const QDir corpus(kelptest::corpusPath(QStringLiteral("rtf")));
    const QStringList names = corpus.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(names.isEmpty());

    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir dir(tmp.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("in")) && dir.mkpath(QStringLiteral("out")));
    QStringList inputs;
    for (const QString &name : names) {
        const QString base = QFileInfo(name).completeBaseName();
        const QByteArray original = kelptest::readAll(corpus.filePath(name));
        QTextDocument doc;
        kelp::richtext::readRtf(doc, original);
        const QByteArray written = kelp::richtext::writeRtf(doc);
        const struct
        {
            QString file;
            QByteArray bytes;
        } files[] = {{base + QStringLiteral(".orig.rtf"), original},
            {base + QStringLiteral(".ours.rtf"), written}};
        for (const auto &f : files) {
            QFile out(dir.filePath(QStringLiteral("in/") + f.file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(f.bytes);
            inputs << out.fileName();
        }
    }

    // One run for all files (LibreOffice starts slowly), with a profile of its own.
    QProcess office;
    office.setProcessChannelMode(QProcess::MergedChannels);
    QStringList args {QStringLiteral("-env:UserInstallation=")
            + QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
        QStringLiteral("--headless"), QStringLiteral("--convert-to"),
        QStringLiteral("txt:Text (encoded):UTF8"), QStringLiteral("--outdir"),
        dir.filePath(QStringLiteral("out"))};
    args += inputs;
    office.start(soffice, args);
    ASSERT_TRUE(office.waitForFinished(600000)) << "soffice did not finish";
    const QByteArray log = office.readAll();

    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString base = QFileInfo(name).completeBaseName();
        const QString origText = dir.filePath(QStringLiteral("out/") + base + ".orig.txt");
        const QString oursText = dir.filePath(QStringLiteral("out/") + base + ".ours.txt");
        // An object whose result picture is ten bytes that are no metafile: LibreOffice
        // refuses the original and the written file alike (the page keeps the group as it
        // came).
        if (base == QLatin1String("tika__testBinControlWord"))
            continue;
        // The written file opens, even where LibreOffice cannot open the original (a
        // picture's "\\bin" without a count, which says nothing, is not written).
        ASSERT_TRUE(QFileInfo::exists(oursText)) << "LibreOffice did not open the written file\n"
                                                 << log.constData();
        if (!QFileInfo::exists(origText)) {
            std::printf("[ NOTE     ] %s: LibreOffice opens the written file, not the original\n",
                qPrintable(name));
            continue;
        }
        const QString expected = normalised(QString::fromUtf8(kelptest::readAll(origText)));
        const QString actual = normalised(QString::fromUtf8(kelptest::readAll(oursText)));
        EXPECT_EQ(actual.toStdString(), expected.toStdString());
    }
}
