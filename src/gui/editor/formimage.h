#pragma once

#include <QImage>
#include <QWidget>

class QLabel;

namespace kelp::gui {

// A still picture of the page as it was shown, in a window of its own. Closing the
// window destroys it and frees its snapshot slot at once.
class TFormImage : public QWidget
{
    Q_OBJECT

public:
    explicit TFormImage(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLabel *m_picture = nullptr;
    QImage m_image;
};

} // namespace kelp::gui
