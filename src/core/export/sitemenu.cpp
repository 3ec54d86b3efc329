#include "core/export/sitemenu.h"

#include "core/export/htmltext.h"
#include "core/model/documentmodel.h"
#include "core/system/cp932.h"

namespace kelp::html {

namespace {

QString linkLine(int number, const QByteArray &caption)
{
    return QStringLiteral("<li><a href=\"./%1.htm\" target=\"content\">")
               .arg(number, 5, 10, QLatin1Char('0'))
        + escapeText(cp932::toUnicode(caption)) + QStringLiteral("</a></li>");
}

} // namespace

QStringList siteMenuLines(const DocumentModel &model)
{
    QStringList lines;
    const TreeNode *first = model.firstNode();
    if (!first)
        return lines; // no list at all rather than a lone closing tag
    // Document order with the depth known from the tree: a list opens before a node
    // without previous sibling and closes after a node without next sibling, climbing
    // out of as many levels as the walk leaves. No recursion, so depth costs no stack.
    int number = 1;
    for (const TreeNode *node = first; node; node = model.nextNode(node), ++number) {
        if (!node->previousSibling())
            lines.append(QStringLiteral("<ul>"));
        lines.append(linkLine(number, node->data().caption));
        if (node->hasChildren()) {
            lines.append(QStringLiteral("<li>"));
            continue;
        }
        for (const TreeNode *up = node; up; up = up->parent()) {
            if (up->nextSibling())
                break;
            lines.append(QStringLiteral("</ul>"));
            if (up->parent())
                lines.append(QStringLiteral("</li>"));
        }
    }
    return lines;
}

QString siteMenuText(const DocumentModel &model)
{
    QString text;
    for (const QString &line : siteMenuLines(model))
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace kelp::html
