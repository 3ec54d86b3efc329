#pragma once

#include "core/model/documentmodel.h"

#include <QStringList>

// One line per node in document order: indentation by depth, caption, then
// [image] when set, {page lines joined by '|'} when the page holds any, "+" when
// expanded and "*" when focused. Compact enough to write expected trees as tables.
inline QString dumpTree(const kelp::DocumentModel &m)
{
    QStringList out;
    for (const kelp::TreeNode *n = m.firstNode(); n; n = m.nextNode(n)) {
        QString line = QString(2 * (n->depth() - 1), QLatin1Char(' ')) + m.caption(n);
        if (n->data().imageIndex != -1)
            line += QStringLiteral(" [%1]").arg(n->data().imageIndex);
        if (!n->data().content.isEmpty()) {
            QStringList page;
            for (const QByteArray &l : n->data().content)
                page << QString::fromLatin1(l);
            line += QStringLiteral(" {") + page.join(QLatin1Char('|')) + QLatin1Char('}');
        }
        if (n->isExpanded())
            line += QStringLiteral(" +");
        if (n == m.focusedNode())
            line += QStringLiteral(" *");
        out << line;
    }
    return out.join(QLatin1Char('\n'));
}
