// The HTML exports from the export dialogs: the page as HTML titled with its node's caption
// and its links numbered over the tree, and the whole document as a site folder with the
// default templates put into the program folder, its progress shown in the status bar.

#include "mainformfixture.h"

#include "core/model/documentmodel.h"
#include "core/system/cp932.h"
#include "gui/mainstatusbar.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

using kelp::gui::TMainForm;

namespace {

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class ExportHtmlTest : public MainFormTest
{
protected:
    // Answers the command's save dialog: picks the type at `type` with the keyboard,
    // types the name and presses Return.
    void exportWith(TMainForm &form, const char *command, int type, const QString &name)
    {
        QTimer::singleShot(0, &form, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            auto *types = dialog->findChild<QComboBox *>("fileTypeCombo");
            auto *edit = dialog->findChild<QLineEdit *>("fileNameEdit");
            ASSERT_TRUE(types && edit);
            types->setFocus();
            while (types->currentIndex() < type)
                QTest::keyClick(types, Qt::Key_Down);
            edit->setFocus();
            edit->setText(name);
            QTest::keyClick(edit, Qt::Key_Return);
        });
        run(form, command);
        EXPECT_FALSE(QApplication::activeModalWidget()) << "the dialog stayed open";
    }

    void typeIntoPage(TMainForm &form, const QString &text)
    {
        editor(form).setFocus();
        editor(form).moveCursor(QTextCursor::End);
        typeText(&editor(form), text);
    }
};

} // namespace

TEST_F(ExportHtmlTest, ThePageAsHtmlWithTheCaptionAsTitle)
{
    TMainForm &form = startForm();
    kelp::DocumentModel &model = form.model();
    model.setCaption(model.focusedNode(), QStringLiteral("表紙 <1>"));
    model.setCaption(model.addChild(nullptr), QStringLiteral("第二章"));
    typeIntoPage(form, QStringLiteral("本文 <nlink>第二章</nlink>"));

    exportWith(form, "ActionExportPage", 2, file("page"));
    const QString text = kelp::cp932::toUnicode(readFile(file("page.htm")));
    EXPECT_TRUE(text.contains(QStringLiteral("<title>表紙 &lt;1&gt;</title>")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("本文 <a href=\"./00002.htm\">第二章</a>")))
        << text.toStdString();
    EXPECT_TRUE(prompter.messages.isEmpty());
}

TEST_F(ExportHtmlTest, TheDocumentAsASiteWithProgressInTheStatusBar)
{
    TMainForm &form = startForm();
    kelp::DocumentModel &model = form.model();
    typeIntoPage(form, QStringLiteral("最初のページ"));
    for (int i = 0; i < 40; ++i)
        model.addChild(i % 3 ? model.firstNode() : nullptr);

    // The status bar is read while the export runs: every repaint the export allows
    // shows where it is.
    QStringList seen;
    auto *bar = form.mainStatusBar();
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, bar, [&] { seen << bar->panelText(0); });
    watch.start(0);
    exportWith(form, "ActionExportDoc", 3, file("site.htm"));
    watch.stop();

    EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(file("site.htm")));
    EXPECT_TRUE(QFile::exists(file("site/index.htm")));
    EXPECT_TRUE(QFile::exists(file("site/00041.htm")));
    EXPECT_TRUE(
        readFile(file("site/00001.htm")).contains(kelp::cp932::fromUnicode(u"最初のページ")));
    EXPECT_TRUE(seen.contains(QStringLiteral("エクスポート中 (41 / 41)")))
        << seen.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(bar->panelText(0).isEmpty());
}

TEST_F(ExportHtmlTest, ABrokenTemplateIsShownAndNoSiteIsWritten)
{
    TMainForm &form = startForm();
    QFile broken(qEnvironmentVariable("KELPWOOD_HOME") + QStringLiteral("/tmpFrame.htm"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("<frameset style=\"width: 100%\">%s%s%s</frameset>");
    broken.close();
    exportWith(form, "ActionExportDoc", 3, file("site.htm"));
    ASSERT_EQ(prompter.messages.size(), 1);
    EXPECT_TRUE(prompter.messages.constFirst().contains(QStringLiteral("tmpFrame.htm")))
        << prompter.messages.constFirst().toStdString();
    EXPECT_FALSE(QFile::exists(file("site")));
}
