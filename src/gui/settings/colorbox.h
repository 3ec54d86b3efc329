#pragma once

#include <QComboBox>

namespace kelp::gui {

// A drop-down of named colours holding a stored colour value (0x00BBGGRR, negative for a
// system colour): the standard colours, the system colours, "その他..." last. A value
// that is none of the listed colours shows as "ｶｽﾀﾑ" just before "その他...".
class ColorBox : public QComboBox
{
    Q_OBJECT

public:
    explicit ColorBox(QWidget *parent = nullptr);

    int colorValue() const;
    void setColorValue(int value);

    // What "その他..." asks; replaced by tests.
    std::function<QColor(const QColor &initial)> chooseColor;

private:
    void onActivated(int index);
    int customIndex() const;

    int m_lastIndex = 0;
};

} // namespace kelp::gui
