#pragma once

#include <QLineEdit>

namespace kelp::gui {

// A one-line editor for node captions. Captions are stored in CP932 with no escape for
// other characters, so characters the code page cannot hold are refused as they are typed
// or pasted, with a hint beside the editor instead of a silent "?" in the file. The main
// window's title box can use it too.
class CaptionEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit CaptionEdit(QWidget *parent = nullptr);

    // The hint shown for refused characters.
    static QString refusedHint(const QString &refused);

signals:
    // Characters were left out of an input because CP932 cannot hold them.
    void charactersRefused(const QString &refused);

private:
    void showRefusedHint(const QString &refused);
};

} // namespace kelp::gui
