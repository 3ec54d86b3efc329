#include "testutil.h"

#include "core/document/dialogfilters.h"

using namespace kelp;

TEST(DialogFilters, PipeFormBecomesQtNameFilters)
{
    EXPECT_EQ(toNameFilters(openDocumentFilter()),
        QStringList({"Kelpファイル(*.kpa,*.kpz) (*.kpa *.kpz)", "階層化テキストファイル(*.txt)",
            "リッチテキストファイル(*.rtf)", "すべてのファイル(*.*)"}));
    EXPECT_EQ(toNameFilters(saveDocumentFilter()),
        QStringList({"kpaファイル(*.kpa)", "kpzファイル(*.kpz)"}));
    EXPECT_EQ(toNameFilters("odd|"), QStringList());
    EXPECT_EQ(toNameFilters("a| *.x ; ;*.y|dangling"), QStringList({"a (*.x *.y)"}));
}
