/*
 * Finds out what the document holds at one position: an embedded picture or object, stored as an
 * image format on an object replacement character. The result records whether an image sits there,
 * the decoded picture when a real one is available, the shown size and the original RTF group
 * bytes kept as format properties.
 */
#include "core/page/embeddedobject.h"

#include "core/rtf/richtextformat.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <QVariant>

namespace kelp::richtext {

namespace {

QImage toImage(const QVariant &resource)
{
    // A resource may come as an image directly or as encoded bytes. The direct form is tried
    // first, and a null image falls through to decoding.
    if (resource.canConvert<QImage>()) {
        QImage image = qvariant_cast<QImage>(resource);
        if (!image.isNull())
            return image;
    }
    if (resource.typeId() == QMetaType::QByteArray)
        return QImage::fromData(resource.toByteArray());
    return QImage();
}

} // namespace

EmbeddedObject objectAt(const QTextDocument &doc, int position)
{
    EmbeddedObject object;
    const QTextBlock block = doc.findBlock(position);
    // A negative position, or one outside every block, returns an object with found false.
    if (position < 0 || !block.isValid())
        return object;
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        // Only the fragment that holds the position is examined. The first fragment that holds it
        // decides the result.
        if (position < f.position() || position >= f.position() + f.length())
            continue;
        const QTextCharFormat format = f.charFormat();
        // An image format on any character other than the replacement character is not taken as an
        // embedded object.
        if (!format.isImageFormat()
            || doc.characterAt(position) != QChar(QChar::ObjectReplacementCharacter))
            return object;
        const QTextImageFormat image = format.toImageFormat();
        // Set even when no picture can be decoded, so the caller still knows there is an object
        // here.
        object.found = true;
        const QUrl name(image.name());
        // The reader shows every picture it could not decode with one shared empty frame
        // ("kelp-pict:empty"); that frame is not the picture.
        if (name.scheme() != QLatin1String(PictureResourceScheme)
            || name.path() != QLatin1String("empty"))
            object.picture = toImage(doc.resource(QTextDocument::ImageResource, name));
        object.shownSize = QSizeF(image.width(), image.height());
        const QVariant group = image.property(OriginalObjectGroup);
        // The presence of the object-group property is what tells an embedded object from a plain
        // picture. Without it the picture group is taken instead.
        object.isObject = group.isValid();
        object.originalGroup = object.isObject ? group.toByteArray()
                                               : image.property(OriginalPictureGroup).toByteArray();
        return object;
    }
    return object;
}

} // namespace kelp::richtext
