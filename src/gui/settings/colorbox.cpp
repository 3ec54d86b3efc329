/*
 * Fills a combo box with named colour entries whose item data is the stored colour value, followed
 * by a final entry with no data that opens a colour chooser. Each entry carries a small swatch
 * icon: non-negative values are drawn through editor::colorFromRef, and negative system values use
 * the nearest role of the application palette. A value that setColorValue cannot find, and any
 * colour picked in the chooser, goes into a custom entry inserted just before the final one.
 * m_lastIndex remembers the entry to return to when the chooser is cancelled.
 */
#include "gui/settings/colorbox.h"

#include "core/settings/colorref.h"

#include <QApplication>
#include <QColorDialog>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

namespace kelp::gui {

namespace {

// One list entry: the UTF-8 caption shown in the box and the stored value placed in the item data.
struct NamedColor
{
    const char *name;
    int value;
};

// Stored system colours are 0xFF000000 plus the system colour index.
constexpr int systemColor(int index)
{
    // The unsigned OR sets the top byte, so the result read as an int is negative; for example
    // systemColor(13) is 0xFF00000D. swatchColor relies on that sign and on the low byte holding
    // the index.
    return static_cast<int>(0xFF000000u | static_cast<unsigned>(index));
}

// clang-format off
const NamedColor kColors[] = {
    {"黒", 0}, {"栗", 128}, {"緑", 32768}, {"ｵﾘｰﾌﾞ", 32896}, {"濃紺", 8388608},
    {"紫", 8388736}, {"青緑", 8421376}, {"灰", 8421504}, {"銀", 12632256}, {"赤", 255},
    {"ﾗｲﾑ", 65280}, {"黄", 65535}, {"青", 16711680}, {"ﾏｾﾞﾝﾀﾞ", 16711935},
    {"ｼｱﾝ", 16776960}, {"白", 16777215}, {"薄緑", 12639424}, {"空", 15780518},
    {"ｸﾘｰﾑ", 15793151}, {"薄灰", 10789024},
    {"ｽｸﾛｰﾙﾊﾞｰの色", systemColor(0)}, {"ﾃﾞｽｸﾄｯﾌﾟ背景", systemColor(1)},
    {"ｱｸﾃｨﾌﾞﾀｲﾄﾙﾊﾞｰ", systemColor(2)}, {"非ｱｸﾃｨﾌﾞﾀｲﾄﾙﾊﾞｰ", systemColor(3)},
    {"ﾒﾆｭｰ背景", systemColor(4)}, {"ｳｨﾝﾄﾞｳ背景", systemColor(5)},
    {"ｳｨﾝﾄﾞｳ枠", systemColor(6)}, {"ﾒﾆｭｰ文字", systemColor(7)},
    {"ｳｨﾝﾄﾞｳ文字", systemColor(8)}, {"ｱｸﾃｨﾌﾞﾀｲﾄﾙ文字", systemColor(9)},
    {"ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ境界", systemColor(10)}, {"非ｱｸﾃｨﾌﾞｳｨﾝﾄﾞｳ境界", systemColor(11)},
    {"作業領域", systemColor(12)}, {"選択背景", systemColor(13)},
    {"選択文字", systemColor(14)}, {"ﾎﾞﾀﾝ面", systemColor(15)},
    {"ﾎﾞﾀﾝ影", systemColor(16)}, {"淡色文字", systemColor(17)},
    {"ﾎﾞﾀﾝ文字", systemColor(18)}, {"非ｱｸﾃｨﾌﾞﾀｲﾄﾙ文字", systemColor(19)},
    {"ﾎﾞﾀﾝ強調", systemColor(20)}, {"ﾎﾞﾀﾝ暗影", systemColor(21)},
    {"ﾎﾞﾀﾝ強調縁", systemColor(22)}, {"ﾋﾝﾄ文字", systemColor(23)},
    {"ﾋﾝﾄ背景", systemColor(24)}, {"GradientActiveCaption", systemColor(27)},
    {"GradientInactiveCaption", systemColor(28)}, {"HotLight", systemColor(26)},
    {"MenuBar", systemColor(30)}, {"MenuHighlight", systemColor(29)},
};
// clang-format on

const char kCustom[] = "ｶｽﾀﾑ";
const char kOther[] = "その他...";

// The swatch of a system colour: the nearest role of this desktop's palette.
QColor swatchColor(int value)
{
    // Plain colours are never negative, so only system values reach the palette lookup below.
    if (value >= 0)
        return editor::colorFromRef(value, {});
    const QPalette p = QApplication::palette();
    // Only the low byte picks the role; indexes without a case, such as 0, 3 or 30, fall to the
    // button colour.
    switch (value & 0xFF) {
    case 1:
    case 12:
        return p.color(QPalette::Dark);
    case 2:
    case 13:
    case 27:
    case 29:
        return p.color(QPalette::Highlight);
    case 5:
    case 24:
        return p.color(QPalette::Base);
    case 7:
    case 8:
    case 18:
    case 23:
        return p.color(QPalette::Text);
    case 9:
    case 14:
        return p.color(QPalette::HighlightedText);
    case 16:
    case 21:
        return p.color(QPalette::Shadow);
    case 17:
        return p.color(QPalette::Disabled, QPalette::Text);
    case 20:
    case 22:
        return p.color(QPalette::Light);
    case 26:
        return p.color(QPalette::Link);
    default:
        return p.color(QPalette::Button);
    }
}

QIcon swatch(int value)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(swatchColor(value));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // Shrinking the rectangle by one pixel puts the outline's right and bottom edges on the last
    // column and row of the 16x12 image rather than past them.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

} // namespace

ColorBox::ColorBox(QWidget *parent) : QComboBox(parent)
{
    // The item data holds the stored value, so findData and currentData work directly on stored
    // values; the final entry added next has no data.
    for (const NamedColor &c : kColors)
        addItem(swatch(c.value), QString::fromUtf8(c.name), c.value);
    addItem(QString::fromUtf8(kOther));
    setToolTip(QStringLiteral("選択範囲のフォント色を変更します。"));
    // QColorDialog returns an invalid colour on cancel, and onActivated treats that as a cancel.
    chooseColor = [this](const QColor &initial) { return QColorDialog::getColor(initial, this); };
    // activated is emitted only for user choices, so the setCurrentIndex calls made inside this
    // class never re-enter onActivated.
    connect(this, qOverload<int>(&QComboBox::activated), this, &ColorBox::onActivated);
}

int ColorBox::customIndex() const
{
    // When the custom entry exists it is always second to last, because both places that insert it
    // put it just before the final entry.
    const int index = count() - 2;
    return itemText(index) == QString::fromUtf8(kCustom) ? index : -1;
}

int ColorBox::colorValue() const
{
    return currentData().toInt();
}

void ColorBox::setColorValue(int value)
{
    int index = findData(value);
    // A value that is not listed, or that matched only the final entry, is kept in the custom
    // entry; an existing custom entry is reused and overwritten.
    if (index < 0 || index == count() - 1) {
        if (customIndex() < 0)
            insertItem(count() - 1, QString::fromUtf8(kCustom));
        index = customIndex();
        setItemData(index, value);
        setItemIcon(index, swatch(value));
    }
    setCurrentIndex(index);
    m_lastIndex = index;
}

void ColorBox::onActivated(int index)
{
    if (index != count() - 1) {
        m_lastIndex = index;
        return;
    }
    // The chooser starts from the entry shown before "その他..." was picked; with no earlier choice
    // m_lastIndex is 0, the first listed colour.
    const int previous = itemData(m_lastIndex).toInt();
    const QColor chosen = chooseColor(swatchColor(previous));
    if (!chosen.isValid()) {
        // Activating the final entry has already selected it, so a cancel has to put the earlier
        // selection back.
        setCurrentIndex(m_lastIndex);
        return;
    }
    // A chosen colour becomes the custom entry even when it equals a listed one, as the
    // user picked it from the chooser.
    const int value = editor::colorRefFromColor(chosen);
    if (customIndex() < 0)
        insertItem(count() - 1, QString::fromUtf8(kCustom));
    const int custom = customIndex();
    setItemData(custom, value);
    setItemIcon(custom, swatch(value));
    setCurrentIndex(custom);
    m_lastIndex = custom;
}

} // namespace kelp::gui
