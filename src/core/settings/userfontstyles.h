#pragma once

// The user's named font styles: the sixteen slots of section UserFonts and the .kpf font
// style file (a count line, then five lines per style; Shift-JIS, CR LF).

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <vector>

namespace kelp {

class SettingsView;

struct UserFontStyle
{
    QString styleName;
    QString fontName = QStringLiteral("ＭＳ ゴシック");
    int size = 10; // points
    int color = 0; // 0x00BBGGRR, negative for a system colour
    int styles = 0; // 1 bold, 2 italic, 4 underline, 8 strike-out

    friend bool operator==(const UserFontStyle &a, const UserFontStyle &b)
    {
        return a.styleName == b.styleName && a.fontName == b.fontName && a.size == b.size
            && a.color == b.color && a.styles == b.styles;
    }
};

struct UserFontSlot
{
    bool isUse = false;
    UserFontStyle style;
};

// Slot n (0 to 15) with the defaults for missing or unreadable keys.
UserFontSlot readUserFontSlot(const SettingsView &view, int slot);
// The styles of the used slots, in slot order.
std::vector<UserFontStyle> readUsedUserFontStyles(const SettingsView &view);
// The list order becomes the slot order: slot i holds the i-th style, and the slots past
// the list are marked unused with their other keys left as they are. Styles past the
// sixteenth are not stored. Writes into the view only; the caller flushes.
void writeUserFontStyles(SettingsView &view, const std::vector<UserFontStyle> &styles);

// The menu caption of style n: its name and n as one hexadecimal access key, "見出し(&A)".
QString userFontStyleCaption(const QString &styleName, int slot);

// The bytes of a .kpf file.
QByteArray formatKpf(const std::vector<UserFontStyle> &styles);

struct KpfReadResult
{
    // The styles read up to the first bad line (all of them when error is empty).
    std::vector<UserFontStyle> styles;
    // Empty when the whole file was read; else what stopped it, naming the line.
    QString error;
};

// Reads .kpf bytes. A count or number line that is not a decimal integer, a size outside
// 1 to 1638 points, or fewer lines than the count announces stops the reading at that
// line; what was read before it is kept.
KpfReadResult parseKpf(QByteArrayView bytes);

// File forms of the two above. A file that cannot be read gives an error and no styles;
// the write replaces the file whole or not at all. Empty on success, else the message.
KpfReadResult loadKpfFile(const QString &path);
QString saveKpfFile(const QString &path, const std::vector<UserFontStyle> &styles);

} // namespace kelp
