#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QTextCharFormat>

#include <gtest/gtest.h>

namespace kelptest {

inline QString dataPath(const QString &name)
{
    return QStringLiteral(KELP_TEST_DATA) + QLatin1Char('/') + name;
}

// The shared corpus of foreign files lives beside the repository, not in it. A checkout
// elsewhere names it with KELP_SHARED_CORPUS; without it the corpus tests are skipped
// (reported as skipped, never passed).
inline QString corpusRoot()
{
    const QString env = qEnvironmentVariable("KELP_SHARED_CORPUS");
    for (const QString &dir :
        {env, QStringLiteral(KELP_SHARED_CORPUS), QStringLiteral("/work/shared/corpus")}) {
        if (!dir.isEmpty() && QDir(dir).exists())
            return dir;
    }
    return QString();
}

inline QString corpusPath(const QString &name)
{
    return corpusRoot() + QLatin1Char('/') + name;
}

#define KELP_REQUIRE_CORPUS()                                                                      \
    do {                                                                                           \
        if (kelptest::corpusRoot().isEmpty())                                                      \
            GTEST_SKIP() << "shared corpus not found; set KELP_SHARED_CORPUS";                     \
    } while (false)

// A character format that names a face and a size, as test documents are built from.
inline QTextCharFormat face(const QString &family, qreal points = 10)
{
    QTextCharFormat f;
    f.setFontFamilies({family});
    f.setFontPointSize(points);
    return f;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

inline bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size();
}

// UTF-8 source text to the CP932 bytes a Windows file would hold.
QByteArray sjis(const char *utf8);

} // namespace kelptest

// Readable failure output for byte arrays and strings.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QByteArray &b, std::ostream *os)
{
    *os << '"' << b.toStdString() << '"';
}
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE
