#pragma once

#include "core/commands/commandtable.h"

#include <QAction>
#include <QKeySequence>
#include <QStringList>

#include <gtest/gtest.h>

namespace kelptest {

// An entry of a menu or toolbar as the command table names it: a command or a separator.
struct Entry
{
    Entry(kelp::commands::Command c) : command(c) { }
    static Entry separator()
    {
        Entry e(kelp::commands::Command::New);
        e.isSeparator = true;
        return e;
    }
    kelp::commands::Command command;
    bool isSeparator = false;
};

inline const Entry Sep = Entry::separator();

// Object names of the entries, "-" for a separator, space-separated.
inline QString entryNames(const QList<QAction *> &actions)
{
    QStringList names;
    for (const QAction *a : actions)
        names << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return names.join(QLatin1Char(' '));
}

inline QString entryNames(std::initializer_list<Entry> entries)
{
    QStringList names;
    for (const Entry &e : entries)
        names << (e.isSeparator ? QStringLiteral("-") : kelp::commands::name(e.command));
    return names.join(QLatin1Char(' '));
}

// The action shows its row of the command table: caption, hint and, unless told
// otherwise, the default key.
inline void expectTableRow(
    const QAction *a, kelp::commands::Command command, bool defaultKey = true)
{
    const kelp::commands::CommandDef &def = kelp::commands::commandDef(command);
    SCOPED_TRACE(def.name);
    EXPECT_EQ(a->objectName(), QString::fromLatin1(def.name));
    EXPECT_EQ(a->text(), QString::fromUtf8(def.caption));
    const QString hint = QString::fromUtf8(def.hint);
    if (!hint.isEmpty()) {
        const kelp::commands::HintParts parts = kelp::commands::splitHint(hint);
        EXPECT_EQ(a->property("hint").toString(), hint);
        EXPECT_EQ(a->toolTip(), parts.toolTip);
        EXPECT_EQ(a->statusTip(), parts.statusTip);
    } else {
        EXPECT_EQ(a->statusTip(), QString());
    }
    if (defaultKey) {
        EXPECT_EQ(a->shortcut(), QKeySequence(QString::fromLatin1(def.defaultKey)));
    }
}

} // namespace kelptest
