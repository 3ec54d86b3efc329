/*
 * Typed reads and writes of the settings keys over an IniView. Each key names its own section
 * through its table entry, and its key name through keyName with the slot. The raw bytes are then
 * converted by the inivalue parsers and formatters, and text goes through CP932. Reads fall back
 * to the key's table default when the key is missing or does not parse. Integer and real reads are
 * then clamped into the key's sane range, if it has one. The view loads its file when it is
 * constructed.
 */
#include "core/settings/settingsview.h"

#include "core/settings/inivalue.h"
#include "core/settings/settingranges.h"
#include "core/system/cp932.h"
#include "core/system/programfolder.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace kelp {

using settings::Key;
using settings::keyDef;
using settings::keyName;

SettingsView::SettingsView() : SettingsView(ProgramFolder::settingsFile()) { }

SettingsView::SettingsView(const QString &filePath) : IniView(filePath)
{
    // Loading here lets the typed reads see the file's contents as soon as the view exists.
    load();
}

std::optional<QByteArray> SettingsView::raw(Key key, int slot) const
{
    // The section and name come from the key table and never from the view's current section, so
    // typed reads leave that section alone.
    return rawValue(QByteArrayView(keyDef(key).section), keyName(key, slot));
}

bool SettingsView::readBool(Key key, int slot) const
{
    const auto value = raw(key, slot);
    const bool def = settings::defaultBool(key);
    // A present value that does not parse gives the default, just as a missing one does.
    return value ? inivalue::parseBool(*value).value_or(def) : def;
}

int SettingsView::readInt(Key key, int slot) const
{
    // An empty QSize stands in as the screen for keys whose default does not depend on it.
    return readInt(key, slot, QSize());
}

int SettingsView::readInt(Key key, const QSize &screen) const
{
    return readInt(key, 0, screen);
}

int SettingsView::readInt(Key key, int slot, const QSize &screen) const
{
    const auto value = raw(key, slot);
    const int def = settings::defaultInt(key, screen);
    const int read = value ? inivalue::parseInt(*value).value_or(def) : def;
    // The clamp applies to defaults and parsed values alike: with a range of 8 to 72, a stored 200
    // reads as 72.
    if (const auto range = settings::saneRange(key))
        return std::clamp(read, int(range->low), int(range->high));
    return read;
}

QString SettingsView::readString(Key key, int slot) const
{
    const auto value = raw(key, slot);
    // A present but empty value gives an empty string, not the default.
    return value ? cp932::toUnicode(*value) : settings::defaultString(key);
}

double SettingsView::readReal(Key key) const
{
    // Real keys are not numbered, so slot 0 is always used.
    const auto value = raw(key, 0);
    const double def = settings::defaultReal(key);
    if (!value)
        return def;
    const double read = keyDef(key).kind == settings::Kind::RealHex
        ? inivalue::parseRealHex(*value).value_or(def)
        : inivalue::parseRealText(*value).value_or(def);
    // Infinity or NaN reads as the default, and this check comes before the clamp.
    if (!std::isfinite(read))
        return def;
    if (const auto range = settings::saneRange(key))
        return std::clamp(read, range->low, range->high);
    return read;
}

void SettingsView::writeBool(Key key, bool value, int slot)
{
    setRaw(QByteArrayView(keyDef(key).section), keyName(key, slot), inivalue::formatBool(value));
}

void SettingsView::writeInt(Key key, int value, int slot)
{
    setRaw(QByteArrayView(keyDef(key).section), keyName(key, slot), inivalue::formatInt(value));
}

void SettingsView::writeString(Key key, const QString &value, int slot)
{
    setRaw(QByteArrayView(keyDef(key).section), keyName(key, slot), cp932::fromUnicode(value));
}

void SettingsView::writeReal(Key key, double value)
{
    // Writes are not clamped. Shortest form gives the fewest digits that read back to the same
    // double, so 0.1 is written as "0.1".
    const QByteArray text = keyDef(key).kind == settings::Kind::RealHex
        ? inivalue::formatRealHex(value)
        : QByteArray::number(value, 'g', QLocale::FloatingPointShortest);
    setRaw(QByteArrayView(keyDef(key).section), keyName(key, 0), text);
}

QString SettingsView::readShortcut(const QByteArray &command, const QString &def) const
{
    // The command name is the key itself, with no table lookup. A present empty value returns an
    // empty string, not def.
    const auto value = rawValue(QByteArrayView(settings::kKeyBindSection), command);
    return value ? cp932::toUnicode(*value) : def;
}

void SettingsView::writeShortcut(const QByteArray &command, const QString &shortcut)
{
    setRaw(QByteArrayView(settings::kKeyBindSection), command, cp932::fromUnicode(shortcut));
}

} // namespace kelp
