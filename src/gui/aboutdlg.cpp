/*
 * Builds the about dialog from top to bottom: a large bold program name, a version line taken from
 * the KELP_VERSION build macro, then a centred OK button that accepts the dialog. The #error stops
 * any build that does not define the macro.
 */
#include "gui/aboutdlg.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#ifndef KELP_VERSION
#error "KELP_VERSION comes from the build"
#endif

namespace kelp::gui {

TAboutDlg::TAboutDlg(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutDlg"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    auto *layout = new QVBoxLayout(this);
    // SetFixedSize pins the dialog to its layout's size hint, so it cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto *program = new QLabel(QStringLiteral("Kelpwood"), this);
    program->setObjectName(QStringLiteral("ProgramName"));
    QFont big = program->font();
    // The name is drawn at 1.6 times the label's default point size; a 9 pt default becomes 14.4
    // pt.
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    program->setFont(big);
    program->setAlignment(Qt::AlignCenter);
    layout->addWidget(program);

    auto *version = new QLabel(QStringLiteral("バージョン %1").arg(versionText()), this);
    version->setObjectName(QStringLiteral("Version"));
    version->setAlignment(Qt::AlignCenter);
    // Selectable so the version can be copied out of the dialog.
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(version);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->setCenterButtons(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addSpacing(8);
    layout->addWidget(buttons);
}

QString TAboutDlg::versionText()
{
    // QStringLiteral takes only a string literal, so the macro must expand to a quoted string.
    return QStringLiteral(KELP_VERSION);
}

} // namespace kelp::gui
