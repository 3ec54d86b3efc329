#pragma once

#include <QDialog>

namespace kelp::gui {

// "バージョン情報": the program's name and version, closed with OK.
class TAboutDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutDlg(QWidget *parent = nullptr);

    // The version shown: the one the build was made as.
    static QString versionText();
};

} // namespace kelp::gui
