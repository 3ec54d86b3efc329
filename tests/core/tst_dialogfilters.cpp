/*
 * toNameFilters turns pipe-separated label and pattern pairs into Qt filters of the form "label
 * (patterns)".
 */
#include "testutil.h"

#include "core/session/dialogfilters.h"

using namespace kelp;

TEST(DialogFilters, PipeFormBecomesQtNameFilters)
{
    EXPECT_EQ(toNameFilters(openDocumentFilter()),
        QStringList(
            {"Kelpファイル(*.kpa,*.kpz) (*.kpa *.kpz)", "階層化テキストファイル(*.txt) (*.txt)",
                "リッチテキストファイル(*.rtf) (*.rtf)", "すべてのファイル(*.*) (*.*)"}));
    EXPECT_EQ(toNameFilters(saveDocumentFilter()),
        QStringList({"kpaファイル(*.kpa) (*.kpa)", "kpzファイル(*.kpz) (*.kpz)"}));
    // A label with an empty pattern part gives no filter; a label left without patterns is
    // dropped.
    EXPECT_EQ(toNameFilters("odd|"), QStringList());
    // Patterns split at semicolons, with blanks trimmed and empty entries skipped.
    EXPECT_EQ(toNameFilters("a| *.x ; ;*.y|dangling"), QStringList({"a (*.x *.y)"}));
}
