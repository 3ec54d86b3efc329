#pragma once

#include <QTextFormat>

namespace kelp::richtext {

// How the RTF reader leaves what QTextDocument cannot express natively, so that the
// writer, the HTML export and the editor read it back the same way. Properties live on
// the QTextFormat named in each comment.
enum Property {
    // QTextImageFormat of a picture: the picture's whole original RTF group, from "{\pict"
    // (or "{\*\shppict" / "{\nonshppict" wrapper) to its closing brace, as QByteArray. The
    // writer gives these bytes back unchanged while the picture's size is unchanged.
    OriginalPictureGroup = QTextFormat::UserProperty + 0x100,
    // QTextImageFormat of an embedded object: the whole original "{\object ...}" group as
    // QByteArray; the image shown is the picture of its \result.
    OriginalObjectGroup,
    // QTextCharFormat of the characters of a field result: the field instruction text
    // (for example "HYPERLINK \"http://...\"") as QString.
    FieldInstruction,
    // QTextListFormat: the first number of a numbered list (int); Qt 6.4 has no
    // QTextListFormat::setStart.
    ListStart,
    // QTextCharFormat: the \fcharset of the run's font (int), so that the writer keeps a
    // face's character set and the \'xx decoding of foreign pages survives a round trip.
    FontCharset,
};

// Name prefix of the QTextDocument image resources that hold decoded pictures.
inline constexpr char PictureResourceScheme[] = "kelp-pict";

} // namespace kelp::richtext
