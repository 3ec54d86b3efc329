#pragma once

#include "core/settings/inidocument.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace kelp {

// A view of one ini file: the whole file in memory, a current section for the reads and
// writes, and a flush that writes the file.
//
// Several views may be open on the same file (in one process or in several copies of
// the program). A flush never writes a stale memory copy over them: it re-reads the file
// and applies on top of it only the keys this view has written since it was loaded, in
// the order they were written. Keys another view stored meanwhile survive; for a key
// both views wrote, the later flush wins.
//
// Failures are silent by design, as for the settings of a desktop program: a missing
// file reads as empty, and a flush that cannot write (file without write permission,
// folder not writable, disk full) leaves the file untouched and keeps the values in
// memory, still pending for the next flush. The file is replaced through QSaveFile, so a
// crash during a flush never leaves half a file.
class IniView
{
public:
    // Does not touch the file; call load() before the first read.
    explicit IniView(QString filePath);
    virtual ~IniView() = default;

    const QString &filePath() const { return m_path; }

    // Replace the memory copy by the file's content. Writes not yet flushed are applied
    // again on top of it, so a reload never drops a value this view was given.
    void load();
    void reload() { load(); }

    void selectSection(QByteArrayView section);
    const QByteArray &currentSection() const { return m_section; }

    // Reads on the current section. A missing key, or a value that is not of the asked
    // kind, gives the default; the value forms are those of inivalue.h.
    std::optional<QByteArray> readRaw(QByteArrayView key) const;
    QByteArray readBytes(QByteArrayView key, const QByteArray &def = {}) const;
    QString readString(QByteArrayView key, const QString &def = {}) const;
    int readInteger(QByteArrayView key, int def) const;
    bool readBool(QByteArrayView key, bool def) const;
    int readColor(QByteArrayView key, int def) const { return readInteger(key, def); }
    int readFontStyle(QByteArrayView key, int def) const { return readInteger(key, def); }
    double readRealHex(QByteArrayView key, double def) const;
    double readRealText(QByteArrayView key, double def) const;

    // Writes on the current section, into memory only until flush().
    void writeBytes(QByteArrayView key, QByteArrayView value);
    // Characters CP932 cannot hold are written as "?".
    void writeString(QByteArrayView key, const QString &value);
    void writeInteger(QByteArrayView key, int value);
    void writeBool(QByteArrayView key, bool value);
    void writeColor(QByteArrayView key, int value) { writeInteger(key, value); }
    void writeFontStyle(QByteArrayView key, int value) { writeInteger(key, value); }
    void writeRealHex(QByteArrayView key, double value);
    // Deletes the key from the current section (at flush, from the file too).
    void removeKey(QByteArrayView key);

    // Writes the file (see above). True when the file was written; most callers ignore
    // the result, as the program reports no settings failure.
    bool flush();

    bool hasPendingWrites() const { return !m_pending.empty(); }
    const IniDocument &document() const { return m_doc; }

protected:
    std::optional<QByteArray> rawValue(QByteArrayView section, QByteArrayView key) const;
    void setRaw(QByteArrayView section, QByteArrayView key, QByteArrayView value);

private:
    struct PendingWrite
    {
        QByteArray section;
        QByteArray key;
        QByteArray value;
        bool remove = false;
    };
    static void apply(IniDocument &doc, const PendingWrite &w);

    QString m_path;
    IniDocument m_doc;
    QByteArray m_section;
    std::vector<PendingWrite> m_pending;
};

} // namespace kelp
