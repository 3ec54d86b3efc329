// One side of the two-process clipboard test: a document tree with its node transfer in
// a process of its own, on a real X display, driven line by line over stdin. Every
// command answers one line starting "OK" (or "ERR"), so the driver knows when the
// clipboard holds what it should. The event loop keeps running between commands: the X
// clipboard owner must answer the other process's requests.
//
//   add PARENT CAPTION   a node as last child of PARENT ("-" for the top level)
//   copy CAPTION | cut CAPTION   select that node alone and copy or cut it
//   focus CAPTION        focus that node
//   paste                paste under the focused node
//   dump                 "OK" and the tree, "caption#id" with dots for depth
#include "core/kpa/nodetransfer.h"
#include "core/model/documentmodel.h"

#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStringList>
#include <QTextStream>
#include <QWindow>

#include <cstdio>
#include <unistd.h>

#ifdef KELP_PEER_XCB
#include <QElapsedTimer>
#include <xcb/xcb.h>

#include <cstdlib>
#endif

using namespace kelp;

namespace {

TreeNode *find(const DocumentModel &model, const QString &caption)
{
    for (TreeNode *n : model.documentOrder()) {
        if (model.caption(n) == caption)
            return n;
    }
    return nullptr;
}

QString dump(const DocumentModel &model)
{
    QStringList out;
    for (const TreeNode *n : model.documentOrder())
        out << QString(n->depth() - 1, QLatin1Char('.')) + model.caption(n) + QLatin1Char('#')
                + QString::number(n->data().id);
    return out.join(QLatin1Char(' '));
}

// X grants the clipboard only to a claim newer than the current owner's, and Qt stamps
// its claim with the time of the last event it saw. In the program that is the key
// press of the copy; a peer driven over stdin has seen no input, so it fetches a fresh
// server time first: an empty property change on its window comes back with one.
void refreshServerTime(QWindow &window)
{
#ifdef KELP_PEER_XCB
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t *c = x11->connection();
    xcb_change_property(c, XCB_PROP_MODE_APPEND, xcb_window_t(window.winId()), XCB_ATOM_WM_NAME,
        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(c);
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 100)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
#else
    Q_UNUSED(window);
#endif
}

// The window that holds the X clipboard now (0 for none), asked of the server itself: the
// answer comes after every request this process sent before it, its own claim included.
quint32 clipboardOwner()
{
#ifdef KELP_PEER_XCB
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return 0;
    xcb_connection_t *c = x11->connection();
    xcb_intern_atom_reply_t *atom
        = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr);
    if (!atom)
        return 0;
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
    const quint32 window = owner ? owner->owner : 0;
    free(owner);
    free(atom);
    return window;
#else
    return 0;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    DocumentModel model;
    NodeTransfer transfer(model);
    QWindow stamp;
    stamp.create();
    QTextStream out(stdout);
    QByteArray pending;

    const auto answer = [&](const QString &line) {
        out << line << '\n';
        out.flush();
    };
    const auto run = [&](const QString &line) {
        const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString cmd = words.value(0);
        if (cmd == QLatin1String("add") && words.size() == 3) {
            TreeNode *parent = words[1] == QLatin1String("-") ? nullptr : find(model, words[1]);
            model.setCaption(model.addChild(parent), words[2]);
            answer(QStringLiteral("OK"));
        } else if ((cmd == QLatin1String("copy") || cmd == QLatin1String("cut"))
            && words.size() == 2) {
            model.selectOnly(find(model, words[1]));
            // Under load the fresh server time can come late and X then refuses the claim
            // as older than the other process's: claim again until the owner has changed.
            const quint32 before = clipboardOwner();
            bool ok = false;
            for (int attempt = 0; attempt < 20; ++attempt) {
                refreshServerTime(stamp);
                ok = cmd == QLatin1String("copy") ? transfer.copy() : transfer.cut();
                if (!ok || before == 0 || clipboardOwner() != before)
                    break;
            }
            answer(ok ? QStringLiteral("OK") : QStringLiteral("ERR nothing selected"));
        } else if (cmd == QLatin1String("focus") && words.size() == 2) {
            model.setFocusedNode(find(model, words[1]));
            answer(QStringLiteral("OK"));
        } else if (cmd == QLatin1String("paste")) {
            const NodeTransfer::Result r = transfer.paste();
            answer(r.ok ? QStringLiteral("OK added %1 moved %2").arg(r.nodesAdded).arg(r.nodesMoved)
                        : QStringLiteral("ERR ") + r.error);
        } else if (cmd == QLatin1String("dump")) {
            answer(QStringLiteral("OK ") + dump(model));
        } else {
            answer(QStringLiteral("ERR unknown ") + line);
        }
    };

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[4096];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, qsizetype(got));
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end)).trimmed();
            pending.remove(0, end + 1);
            if (!line.isEmpty())
                run(line);
        }
    });
    return app.exec();
}
