/*
 * Builds a window with a close-button bar, a label that shows the image unscaled from its top-left
 * corner, and a status bar. setImage keeps the image and shows a pixmap made from it, and the
 * window deletes itself when closed.
 */
#include "gui/editor/formimage.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kelp::gui {

TFormImage::TFormImage(QWidget *parent) : QWidget(parent, Qt::Window)
{
    // Closing deletes the window, so no pointer to it may be used after close.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *top = new QWidget(this);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(2, 2, 2, 2);
    auto *close = new QPushButton(QStringLiteral("閉じる"), top);
    close->setObjectName(QStringLiteral("CloseButton"));
    topLayout->addWidget(close);
    topLayout->addStretch(1);
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_picture->setBackgroundRole(QPalette::Base);
    m_picture->setAutoFillBackground(true);

    layout->addWidget(top);
    layout->addWidget(m_picture, 1);
    layout->addWidget(new QStatusBar(this));
}

void TFormImage::setImage(const QImage &image)
{
    m_image = image;
    // The QImage is stored too, so image() returns it without converting back from the pixmap.
    m_picture->setPixmap(QPixmap::fromImage(image));
}

void TFormImage::closeEvent(QCloseEvent *event)
{
    // The slot is free as soon as the window closes, not only once it is deleted.
    setObjectName(QString());
    QWidget::closeEvent(event);
}

} // namespace kelp::gui
