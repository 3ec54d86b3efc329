/*
 * Moves user font styles between the numbered UserFonts slots of a SettingsView and the .kpf style
 * file. Slot reads use the view's typed reads, so each missing key takes its table default.
 * Writing fills the slots in list order and marks the remaining slots unused. formatKpf writes a
 * count line and then five CR LF lines per style in CP932. parseKpf reads five lines per announced
 * style and stops at the first bad line, giving its 1-based number and keeping the styles already
 * read. loadKpfFile caps the read size, and saveKpfFile replaces the target whole or leaves it as
 * it was.
 */
#include "core/settings/userfontstyles.h"

#include "core/settings/inivalue.h"
#include "core/settings/settingsview.h"
#include "core/system/cp932.h"

#include <QFile>
#include <QSaveFile>

namespace kelp {

using settings::Key;

namespace {

// A font dialog offers nothing larger; anything outside would make a font no control
// can draw.
constexpr int kMinSize = 1;
constexpr int kMaxSize = 1638;

// A .kpf file made on the desktop it comes from may end its lines with CR LF, LF or CR.
std::vector<QByteArrayView> splitLines(QByteArrayView bytes)
{
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    // A CR directly followed by LF ends one line, while a lone CR or LF each end one. Empty lines
    // are kept, so "2\r\nA\rB\n\n" gives "2", "A", "B", "".
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.push_back(bytes.sliced(start, i - start));
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    // A final line without an ending is kept, and an ending at the very end adds no empty line.
    if (start < bytes.size())
        lines.push_back(bytes.sliced(start));
    return lines;
}

std::optional<int> parseLineInt(QByteArrayView line)
{
    const QByteArrayView trimmed = line.trimmed();
    // A blank line counts as not a number rather than reaching the parser.
    if (trimmed.isEmpty())
        return std::nullopt;
    return inivalue::parseInt(trimmed);
}

} // namespace

UserFontSlot readUserFontSlot(const SettingsView &view, int slot)
{
    UserFontSlot s;
    // Each key is read on its own, so one bad key falls back to its default without affecting the
    // others.
    s.isUse = view.readBool(Key::UserFonts_IsUse, slot);
    s.style.styleName = view.readString(Key::UserFonts_StyleName, slot);
    s.style.fontName = view.readString(Key::UserFonts_Name, slot);
    s.style.size = view.readInt(Key::UserFonts_Size, slot);
    s.style.color = view.readInt(Key::UserFonts_Color, slot);
    s.style.styles = view.readInt(Key::UserFonts_Styles, slot);
    return s;
}

std::vector<UserFontStyle> readUsedUserFontStyles(const SettingsView &view)
{
    std::vector<UserFontStyle> styles;
    for (int n = 0; n < settings::kUserFontSlots; ++n) {
        UserFontSlot s = readUserFontSlot(view, n);
        // Unused slots are dropped without a gap: if only slots 0 and 3 are used, the list holds
        // two styles in that order.
        if (s.isUse)
            styles.push_back(std::move(s.style));
    }
    return styles;
}

void writeUserFontStyles(SettingsView &view, const std::vector<UserFontStyle> &styles)
{
    for (int n = 0; n < settings::kUserFontSlots; ++n) {
        // An unused slot gets only IsUse=false, and its other keys keep their old values.
        const bool used = static_cast<size_t>(n) < styles.size();
        view.writeBool(Key::UserFonts_IsUse, used, n);
        if (!used)
            continue;
        const UserFontStyle &s = styles[static_cast<size_t>(n)];
        view.writeString(Key::UserFonts_StyleName, s.styleName, n);
        view.writeString(Key::UserFonts_Name, s.fontName, n);
        view.writeInt(Key::UserFonts_Size, s.size, n);
        view.writeInt(Key::UserFonts_Color, s.color, n);
        view.writeInt(Key::UserFonts_Styles, s.styles, n);
    }
}

QString userFontStyleCaption(const QString &styleName, int slot)
{
    // Only the low four bits are shown, so the key is always one hex digit: slot 10 gives "(&A)"
    // and slot 17 gives "(&1)".
    return styleName + QStringLiteral("(&") + QString::number(slot & 0xF, 16).toUpper()
        + QLatin1Char(')');
}

QByteArray formatKpf(const std::vector<UserFontStyle> &styles)
{
    QByteArray out;
    auto line = [&out](const QByteArray &text) { out += text + "\r\n"; };
    // The count is taken from the list itself, so it always matches the number of style blocks
    // that follow.
    line(QByteArray::number(static_cast<qsizetype>(styles.size())));
    for (const UserFontStyle &s : styles) {
        line(cp932::fromUnicode(s.styleName));
        line(cp932::fromUnicode(s.fontName));
        line(QByteArray::number(s.size));
        line(QByteArray::number(s.color));
        line(QByteArray::number(s.styles));
    }
    return out;
}

KpfReadResult parseKpf(QByteArrayView bytes)
{
    KpfReadResult result;
    const std::vector<QByteArrayView> lines = splitLines(bytes);
    // The reported number is 1-based, and the returned result keeps the styles pushed so far.
    auto fail = [&result](size_t index, const QString &what) {
        result.error = QStringLiteral("%1 行目: %2").arg(index + 1).arg(what);
        return result;
    };
    if (lines.empty())
        return fail(0, QStringLiteral("スタイルの数がありません。"));
    const std::optional<int> count = parseLineInt(lines[0]);
    if (!count)
        return fail(0, QStringLiteral("スタイルの数が整数ではありません。"));
    // The count is only a promise: the lines that follow bound the work.
    size_t next = 1;
    // A count of zero or below runs no iterations and gives no styles and no error.
    for (int i = 0; i < *count; ++i) {
        if (next + 5 > lines.size())
            return fail(std::min(next + 4, lines.size()),
                QStringLiteral(
                    "ファイルが途中で終わっています (%1 個のスタイルのうち %2 個を読みました)。")
                    .arg(*count)
                    .arg(i));
        UserFontStyle s;
        // Names are taken as they stand, without trimming, unlike the number lines.
        s.styleName = cp932::toUnicode(lines[next]);
        s.fontName = cp932::toUnicode(lines[next + 1]);
        const std::optional<int> size = parseLineInt(lines[next + 2]);
        if (!size)
            return fail(next + 2, QStringLiteral("サイズが整数ではありません。"));
        // Only the size is range-checked; color and styles accept any integer.
        if (*size < kMinSize || *size > kMaxSize)
            return fail(next + 2, QStringLiteral("サイズ %1 は使えません。").arg(*size));
        const std::optional<int> color = parseLineInt(lines[next + 3]);
        if (!color)
            return fail(next + 3, QStringLiteral("色が整数ではありません。"));
        const std::optional<int> styles = parseLineInt(lines[next + 4]);
        if (!styles)
            return fail(next + 4, QStringLiteral("スタイルが整数ではありません。"));
        // The fields are filled only after all three numbers parse, so a style that fails part way
        // is never pushed.
        s.size = *size;
        s.color = *color;
        s.styles = *styles;
        result.styles.push_back(std::move(s));
        next += 5;
    }
    // Lines after the announced styles are ignored.
    return result;
}

KpfReadResult loadKpfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        KpfReadResult result;
        result.error = QStringLiteral("%1 を開けません: %2").arg(path, file.errorString());
        return result;
    }
    // A style file is a few hundred bytes; a large one is not a style file.
    constexpr qint64 kMaxBytes = 1 << 20;
    // The size is checked before reading, and the read itself is capped at the same 1 MiB.
    if (file.size() > kMaxBytes) {
        KpfReadResult result;
        result.error = QStringLiteral("%1 はフォントスタイルファイルではありません。").arg(path);
        return result;
    }
    return parseKpf(file.read(kMaxBytes));
}

QString saveKpfFile(const QString &path, const std::vector<UserFontStyle> &styles)
{
    // QSaveFile writes to a temporary file, and commit replaces the target. A failed write shows
    // up as commit returning false.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("%1 に書き込めません: %2").arg(path, file.errorString());
    file.write(formatKpf(styles));
    if (!file.commit())
        return QStringLiteral("%1 に書き込めません: %2").arg(path, file.errorString());
    return {};
}

} // namespace kelp
