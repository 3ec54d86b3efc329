/*
 * Names, finds, writes and deletes autosave recovery files, and reads the autosave interval.
 * pathFor places each file in folder(), which creates the directory whenever it is called.
 * findNewerThanDocument and remove compute the same name from the document path, so they match
 * what write stored only when write was given pathFor's result. snapshot copies the model's tree
 * so the copy can be written while the original keeps changing.
 */
#include "core/session/recovery.h"

#include "core/kpa/kpawriter.h"
#include "core/model/documentmodel.h"
#include "core/settings/iniview.h"
#include "core/system/programfolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace kelp::recovery {

QString folder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored, as the XDG base directory rules require.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    const QString dir = state + QStringLiteral("/Kelpwood");
    QDir().mkpath(dir);
    return dir;
}

QString pathFor(const QString &documentPath)
{
    if (documentPath.isEmpty()) {
        return folder()
            + QStringLiteral("/untitled-%1.kpa").arg(QCoreApplication::applicationPid());
    }
    const QFileInfo info(documentPath);
    // Hashes the absolute path in local file-name encoding and keeps 16 hex digits of the SHA-1.
    // "/home/a/notes.kpa" becomes "notes.kpa-<16 hex digits>.kpa".
    const QByteArray hash = QCryptographicHash::hash(
        QFile::encodeName(info.absoluteFilePath()), QCryptographicHash::Sha1)
                                .toHex()
                                .left(16);
    return folder() + QLatin1Char('/') + info.fileName() + QLatin1Char('-')
        + QString::fromLatin1(hash) + QStringLiteral(".kpa");
}

int intervalMinutes()
{
    IniView file(ProgramFolder::path() + QStringLiteral("/KelpwoodAutosave.ini"));
    file.load();
    file.selectSection("Autosave");
    constexpr int Default = 3;
    if (!file.readRaw("Minutes")) {
        file.writeInteger("Minutes", Default);
        file.flush();
        return Default;
    }
    // A day at most: a larger value is as good as off and would overflow the timer.
    return std::clamp(file.readInteger("Minutes", Default), 0, 24 * 60);
}

QString findNewerThanDocument(const QString &documentPath)
{
    if (documentPath.isEmpty())
        return QString();
    const QFileInfo saved(pathFor(documentPath));
    if (!saved.isFile())
        return QString();
    const QFileInfo document(documentPath);
    // When the document no longer exists, any recovery file counts as newer. Equal times count as
    // not newer.
    if (document.exists() && saved.lastModified() <= document.lastModified())
        return QString();
    return saved.absoluteFilePath();
}

std::unique_ptr<DocumentModel> snapshot(const DocumentModel &model)
{
    auto copy = std::make_unique<DocumentModel>();
    TreeNode *focused = nullptr;
    // Pre-order, as the writer walks: a node's copy goes under its parent's copy.
    QHash<const TreeNode *, TreeNode *> copies;
    for (const TreeNode *node = model.firstNode(); node; node = model.nextNode(node)) {
        // Pre-order guarantees the parent's copy is already in copies. A root passes nullptr.
        TreeNode *parentCopy = node->parent() ? copies.value(node->parent()) : nullptr;
        TreeNode *c = copy->addChild(parentCopy);
        c->data() = node->data();
        if (node->isExpanded())
            copy->setExpanded(c, true);
        copies.insert(node, c);
        if (node == model.focusedNode())
            focused = c;
    }
    // Focus is set only after the whole tree is built. Without a focused node in the model, the
    // copy's focus is left as it starts.
    if (focused)
        copy->setFocusedNode(focused);
    return copy;
}

bool write(const DocumentModel &snapshot, const QString &recoveryPath, QString *error)
{
    return writeDocument(snapshot, recoveryPath, error);
}

void remove(const QString &documentPath)
{
    QFile::remove(pathFor(documentPath));
}

} // namespace kelp::recovery
