#pragma once

// The settings of Kelpwood.ini, read and written by key.
//
//   using kelp::settings::Key;
//   kelp::SettingsView settings;                  // Kelpwood.ini in the program folder, loaded
//   if (settings.readBool(Key::General_Backup))   // the key's default when missing or bad
//       ...
//   settings.writeInt(Key::UserFonts_Size, 12, 3); // UserFont3Size=12
//   settings.flush();                             // merges into the file; silent on failure
//
// A setting read "at the moment of use" (RestoreTree when a document is read, Backup at
// each save) is read through a view that is fresh at that moment: construct one there,
// or reload() a long-lived one first. Each window or dialog that writes settings holds
// its own view and flushes it; views never overwrite each other's keys (iniview.h).

#include "core/settings/iniview.h"
#include "core/settings/settingskeys.h"

#include <QSize>
#include <QString>

namespace kelp {

class SettingsView : public IniView
{
public:
    // A view of Kelpwood.ini in the program folder, loaded.
    SettingsView();
    // A view of another file, loaded (tests, tools).
    explicit SettingsView(const QString &filePath);

    // Typed reads with the key's default from the table. These name their own section
    // and leave the current section of the view alone. slot is the number of a numbered
    // key (UserFonts) and ignored otherwise.
    using IniView::readBool;
    using IniView::readString;
    bool readBool(settings::Key key, int slot = 0) const;
    // Integer, colour and font style keys (and CPage/CStage, stored as typed text).
    int readInt(settings::Key key, int slot = 0) const;
    // The PreviewForm size keys, whose defaults depend on the screen.
    int readInt(settings::Key key, const QSize &screen) const;
    QString readString(settings::Key key, int slot = 0) const;
    // Hex or text form, as the key's kind says.
    double readReal(settings::Key key) const;

    using IniView::writeBool;
    using IniView::writeString;
    void writeBool(settings::Key key, bool value, int slot = 0);
    void writeInt(settings::Key key, int value, int slot = 0);
    // Any key may be written as text: the settings dialog writes CPage and the margins
    // as typed.
    void writeString(settings::Key key, const QString &value, int slot = 0);
    // Hex form for the hex-real keys, shortest decimal text for the others.
    void writeReal(settings::Key key, double value);

    // Section KeyBind: the shortcut text of a command; def when the key is missing (the
    // command then keeps the shortcut it has). An empty value means no shortcut.
    QString readShortcut(const QByteArray &command, const QString &def) const;
    void writeShortcut(const QByteArray &command, const QString &shortcut);

private:
    std::optional<QByteArray> raw(settings::Key key, int slot) const;
    int readInt(settings::Key key, int slot, const QSize &screen) const;
};

} // namespace kelp
