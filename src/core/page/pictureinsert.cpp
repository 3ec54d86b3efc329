/*
 * Loads picture files for insertion into a page and turns a picture into RTF. PicturePlugins loads
 * Qt image plug-ins from one folder and keeps each loader beside its plug-in instance. loadPicture
 * tries Qt's own readers first and falls back on those plug-ins, refusing pictures over
 * kMaxInsertPixels whenever a size is known. pictureTwips sizes the image from its resolution,
 * pictureRtf wraps it as a metafile group in a one-picture RTF document, and insertPicture hands
 * that RTF to insertRtf.
 */
#include "core/page/pictureinsert.h"

#include "core/rtf/rtfpicturegroup.h"
#include "core/rtf/rtfreader.h"

#include <QDir>
#include <QFile>
#include <QImageIOHandler>
#include <QImageIOPlugin>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QTextCursor>

namespace kelp::richtext {

PicturePlugins::PicturePlugins() = default;

PicturePlugins::~PicturePlugins()
{
    // The plug-ins stay loaded for the life of the program; their instances belong to
    // the loaders.
    m_plugins.clear();
}

void PicturePlugins::load(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists())
        return;
    // Files are taken in name order, and read() later tries the plug-ins in that same order.
    for (const QString &name : dir.entryList({QStringLiteral("*.so")}, QDir::Files, QDir::Name)) {
        const QString path = dir.filePath(name);
        auto loader = std::make_unique<QPluginLoader>(path);
        const QJsonObject meta = loader->metaData();
        // The interface id is read from the metadata before instance() is called, so a shared
        // object that is not an image handler is skipped at this point.
        if (meta.value(QStringLiteral("IID")).toString()
            != QLatin1String(QImageIOHandlerFactoryInterface_iid)) {
            m_skipped << name;
            continue;
        }
        auto *plugin = qobject_cast<QImageIOPlugin *>(loader->instance());
        if (!plugin) {
            m_skipped << name;
            continue;
        }
        Plugin p;
        // Keys are stored lower case so they compare equal to the lower-cased suffixes and Qt
        // format names used elsewhere.
        for (const QJsonValue &key : meta.value(QStringLiteral("MetaData"))
                                         .toObject()
                                         .value(QStringLiteral("Keys"))
                                         .toArray())
            p.keys << key.toString().toLower();
        p.plugin = plugin;
        p.loader = std::move(loader);
        m_plugins.push_back(std::move(p));
    }
}

QStringList PicturePlugins::formats() const
{
    QStringList out;
    for (const Plugin &p : m_plugins)
        for (const QString &k : p.keys)
            if (!out.contains(k))
                out << k;
    return out;
}

QImage PicturePlugins::read(const QString &path, QString *error) const
{
    for (const Plugin &p : m_plugins) {
        // The file is reopened for every plug-in, so each capability probe and handler starts at
        // the beginning of the device.
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = file.errorString();
            return {};
        }
        const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
        if (!(p.plugin->capabilities(&file, suffix) & QImageIOPlugin::CanRead))
            continue;
        std::unique_ptr<QImageIOHandler> handler(p.plugin->create(&file, suffix));
        if (!handler || !handler->canRead())
            continue;
        // When a handler can report the size before decoding, an oversized picture is refused at
        // once and the remaining plug-ins are not tried.
        const QVariant size = handler->supportsOption(QImageIOHandler::Size)
            ? handler->option(QImageIOHandler::Size)
            : QVariant();
        if (size.isValid()) {
            const QSize s = size.toSize();
            if (qint64(s.width()) * s.height() > kMaxInsertPixels) {
                if (error)
                    *error = QStringLiteral("画像が大きすぎます (%1 × %2)。")
                                 .arg(s.width())
                                 .arg(s.height());
                return {};
            }
        }
        QImage image;
        // The pixel check is repeated after decoding for handlers that report no size; a failed or
        // oversized decode moves on to the next plug-in and leaves error untouched.
        if (handler->read(&image) && !image.isNull()
            && qint64(image.width()) * image.height() <= kMaxInsertPixels)
            return image;
    }
    return {};
}

QString pictureFilter(const QStringList &extraFormats)
{
    QStringList formats;
    for (const QByteArray &f : QImageReader::supportedImageFormats())
        formats << QString::fromLatin1(f).toLower();
    for (const QString &f : extraFormats)
        if (!formats.contains(f))
            formats << f;
    formats.removeDuplicates();
    std::sort(formats.begin(), formats.end());
    QStringList patterns;
    for (const QString &f : formats)
        patterns << QStringLiteral("*.") + f;
    QStringList entries;
    // For example, Qt formats png and jpg plus an extra webp give an all-pictures entry listing
    // *.jpg *.png *.webp, then JPG, PNG and WEBP entries, then all files, joined by ;;.
    entries << QStringLiteral("すべての画像 (%1)").arg(patterns.join(QLatin1Char(' ')));
    for (const QString &f : formats)
        entries << QStringLiteral("%1 (*.%2)").arg(f.toUpper(), f);
    entries << QStringLiteral("すべてのファイル (*)");
    return entries.join(QStringLiteral(";;"));
}

LoadedPicture loadPicture(const QString &path, const PicturePlugins *plugins)
{
    LoadedPicture out;
    QImageReader reader(path);
    // The limit is in megabytes: 32 Mi pixels × 4 bytes is 128 MB, plus 1 gives 129, which also
    // guards formats whose size is unknown before decoding.
    reader.setAllocationLimit(int(kMaxInsertPixels * 4 / (1024 * 1024)) + 1);
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxInsertPixels) {
        out.error = QStringLiteral("%1 は大きすぎて挿入できません (%2 × %3 ピクセル)。")
                        .arg(QDir::toNativeSeparators(path))
                        .arg(size.width())
                        .arg(size.height());
        return out;
    }
    if (reader.canRead()) {
        out.image = reader.read();
        if (!out.image.isNull())
            return out;
    }
    // Qt's message is kept before the plug-ins run, and is reported when they find nothing or give
    // no reason.
    const QString readerError = reader.errorString();
    if (plugins && plugins->count() > 0) {
        QString pluginError;
        out.image = plugins->read(path, &pluginError);
        if (!out.image.isNull())
            return out;
        if (!pluginError.isEmpty()) {
            out.error = QStringLiteral("%1 を読み込めません: %2")
                            .arg(QDir::toNativeSeparators(path), pluginError);
            return out;
        }
    }
    out.error = QStringLiteral("%1 を読み込めません: %2")
                    .arg(QDir::toNativeSeparators(path), readerError);
    return out;
}

QSize pictureTwips(const QImage &image)
{
    // Resolution in dots per metre; 96 dpi when the file names none or an absurd one.
    auto twips = [](int pixels, int dpm) {
        // dpm × 0.0254 converts dots per metre to dots per inch. For example, a 960-pixel width at
        // 3780 dpm is 96.012 dpi, giving round(960 × 1440 / 96.012) = 14398 twips. With no
        // resolution the width gives 14400, and 200 dpm (5.08 dpi) falls back to 96 dpi.
        const double dpi = dpm > 0 ? dpm * 0.0254 : 96.0;
        const double useDpi = (dpi < 10 || dpi > 10000) ? 96.0 : dpi;
        // qMax keeps each side at 1 twip or more, so an empty dimension cannot give a zero-sized
        // picture.
        return qMax(1, qRound(pixels * 1440.0 / useDpi));
    };
    return QSize(
        twips(image.width(), image.dotsPerMeterX()), twips(image.height(), image.dotsPerMeterY()));
}

QByteArray pictureRtf(const QImage &image)
{
    QByteArray rtf = "{\\rtf1 ";
    RtfPictureGroup::appendBitmapMetafile(rtf, image, pictureTwips(image));
    rtf += '}';
    return rtf;
}

void insertPicture(QTextCursor &cursor, const QImage &image)
{
    insertRtf(cursor, pictureRtf(image));
}

} // namespace kelp::richtext
