/*
 * Installs a validator on the caption editor that strips characters CP932 cannot encode from every
 * input, moves the caret back over the removed ones and emits charactersRefused, which the editor
 * turns into a tooltip hint below itself.
 */
#include "gui/tree/captionedit.h"

#include "core/system/cp932.h"

#include <QToolTip>
#include <QValidator>

namespace kelp::gui {
namespace {

// Drops every character CP932 cannot hold (a surrogate pair counts as one) and reports
// them; what stays is always acceptable.
class Cp932Validator : public QValidator
{
public:
    explicit Cp932Validator(CaptionEdit *edit) : QValidator(edit), m_edit(edit) { }

    State validate(QString &input, int &pos) const override
    {
        if (cp932::canEncode(input))
            return Acceptable;
        QString kept;
        QString refused;
        kept.reserve(input.size());
        int newPos = pos;
        for (qsizetype i = 0; i < input.size();) {
            // A high surrogate with a following unit is taken as a pair, so such a character is
            // kept or dropped whole.
            const qsizetype len = input[i].isHighSurrogate() && i + 1 < input.size() ? 2 : 1;
            const QStringView ch = QStringView(input).mid(i, len);
            if (cp932::canEncode(ch)) {
                kept += ch;
            } else {
                refused += ch;
                // Only removed units before the caret shift it: with input "axb", pos 3 and x
                // refused, the result is "ab" with pos 2.
                if (i < pos)
                    newPos -= int(std::min<qsizetype>(len, pos - i));
            }
            i += len;
        }
        input = kept;
        pos = newPos;
        emit m_edit->charactersRefused(refused);
        return Acceptable;
    }

private:
    CaptionEdit *m_edit;
};

} // namespace

CaptionEdit::CaptionEdit(QWidget *parent) : QLineEdit(parent)
{
    setValidator(new Cp932Validator(this));
    connect(this, &CaptionEdit::charactersRefused, this, &CaptionEdit::showRefusedHint);
}

QString CaptionEdit::refusedHint(const QString &refused)
{
    return QStringLiteral("「%1」はノード名に使えない文字です（Shift-JIS で表せません）。")
        .arg(refused);
}

void CaptionEdit::showRefusedHint(const QString &refused)
{
    // Anchored at the editor's bottom-left corner, mapped to screen coordinates.
    QToolTip::showText(mapToGlobal(QPoint(0, height())), refusedHint(refused), this);
}

} // namespace kelp::gui
