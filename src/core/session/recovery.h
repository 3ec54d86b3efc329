#pragma once

#include <QString>

#include <memory>

namespace kelp {

class DocumentModel;

// Autosave keeps the changes of a modified document in a recovery file, never in the
// document itself: $XDG_STATE_HOME/Kelpwood (default ~/.local/state/Kelpwood), one file
// per document path. The recovery file is an ordinary document (.kpa) written through a
// temporary file and a rename, so a crash while autosaving leaves the previous one.
namespace recovery {

QString folder();
// The recovery file of a document: its file name and a hash of its absolute path, so
// two documents of the same name in different folders do not share one. An untitled
// document is named after the process.
QString pathFor(const QString &documentPath);

// The autosave interval in minutes, from "KelpwoodAutosave.ini" in the program folder
// ([Autosave] Minutes=, default 3; 0 turns autosave off). It lives apart from
// Kelpwood.ini so that file keeps its exact form; a missing file is created with the
// default so the setting can be found.
int intervalMinutes();

// The recovery file of the document when it holds later changes than the document (it
// is newer, or the document is gone); empty otherwise.
QString findNewerThanDocument(const QString &documentPath);

// A copy of the tree to write while the window goes on: captions, pages (whose bytes
// are shared, not copied), images, expanded and focused nodes.
std::unique_ptr<DocumentModel> snapshot(const DocumentModel &model);

// Writes a snapshot to the recovery file; false with *error on failure.
bool write(const DocumentModel &snapshot, const QString &recoveryPath, QString *error);

void remove(const QString &documentPath);

} // namespace recovery
} // namespace kelp
