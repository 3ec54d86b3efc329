#pragma once

// Pictures put into a page from a file: read through Qt's image readers or the image
// plug-ins found beside the program, and inserted as a metafile that draws the bitmap,
// which every rich edit control shows.

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QImageIOPlugin;
class QPluginLoader;
class QTextCursor;

namespace kelp::richtext {

// Pictures larger than this are refused before they are decoded, as the page reader
// refuses them.
constexpr qint64 kMaxInsertPixels = 32LL * 1024 * 1024;

// Qt image plug-ins (*.so) loaded from one folder.
class PicturePlugins
{
public:
    PicturePlugins();
    ~PicturePlugins();
    PicturePlugins(const PicturePlugins &) = delete;
    PicturePlugins &operator=(const PicturePlugins &) = delete;

    // Loads every *.so of the folder that is a Qt image plug-in; the others are skipped
    // and named in skipped(). A missing folder loads nothing.
    void load(const QString &folder);
    // The formats the plug-ins read ("webp", "tga"), lower case.
    QStringList formats() const;
    QStringList skipped() const { return m_skipped; }
    int count() const { return int(m_plugins.size()); }

    // Reads a picture with the plug-ins; null when none of them can.
    QImage read(const QString &path, QString *error) const;

private:
    struct Plugin
    {
        std::unique_ptr<QPluginLoader> loader;
        QImageIOPlugin *plugin = nullptr;
        QStringList keys;
    };
    std::vector<Plugin> m_plugins;
    QStringList m_skipped;
};

// The open dialog's filter: every readable format, then one entry per format, then all
// files.
QString pictureFilter(const QStringList &extraFormats);

struct LoadedPicture
{
    QImage image; // null on failure
    QString error; // the reason, for the user
};

// Reads the file through Qt's readers and then the plug-ins (may be null). A file that is
// not a picture, is damaged, or claims more than kMaxInsertPixels gives an error.
LoadedPicture loadPicture(const QString &path, const PicturePlugins *plugins);

// The size in twips a picture is shown at: its pixels at its own resolution, 96 dpi when
// it names none.
QSize pictureTwips(const QImage &image);

// The RTF of a page holding only the picture, as a \wmetafile8 group.
QByteArray pictureRtf(const QImage &image);

// Replaces the cursor's selection by the picture; one undo step.
void insertPicture(QTextCursor &cursor, const QImage &image);

} // namespace kelp::richtext
