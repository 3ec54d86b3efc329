/*
 * Checks saveAsProposal and windowTitle: a Save As name is built from the first caption with
 * characters unfit for file names removed, unless the current path is a .kpz or .kpa file, whose
 * path is proposed again with its filter index.
 */
#include "testutil.h"

#include "core/session/savename.h"

using namespace kelp;

TEST(SaveName, ProposalFromTheFirstCaption)
{
    struct Row
    {
        QString currentPath;
        QByteArray caption;
        QString proposal;
        int filter;
    };
    // In a run of dots one dot is dropped, so x..y gives x.y and x...y gives x..y; a .txt or
    // upper-case .KPA path is not reused.
    const Row rows[] = {
        {"", "a/b:c", "abc", 0},
        {"", "x..y", "x.y", 0},
        {"", "x...y", "x..y", 0},
        {"", "<*?\"|#{}%&~\\>name", "name", 0},
        {"/d/notes.txt", "plan", "plan", 0},
        {"/d/notes.KPA", "plan", "plan", 0},
        {"", kelptest::sjis("表|示"), "表示", 0}, // 表's trail byte is '\\': kept whole
        {"/d/doc.kpz", "ignored", "/d/doc.kpz", 1},
        {"/d/doc.kpa", "ignored", "/d/doc.kpa", 0},
    };
    for (const Row &r : rows) {
        const SaveProposal p = saveAsProposal(r.currentPath, r.caption);
        EXPECT_EQ(p.path, r.proposal) << r.caption.constData();
        EXPECT_EQ(p.filterIndex, r.filter) << r.caption.constData();
    }
    EXPECT_EQ(windowTitle(QString()), QString("Kelpwood - 新規文書"));
    EXPECT_EQ(windowTitle("/d/doc.kpa"), QString("Kelpwood - /d/doc.kpa"));
}
