#include "Platform/Ui/Controls/WidthForValue.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace Ui {

void WidthForValue::keep(QLineEdit *edit, int mostCharacters)
{
    new WidthForValue(edit, edit, mostCharacters);
}

void WidthForValue::keep(QComboBox *combo, int mostCharacters)
{
    if (combo->lineEdit())
        new WidthForValue(combo, combo->lineEdit(), mostCharacters);
}

WidthForValue::WidthForValue(QWidget *field, QLineEdit *edit, int mostCharacters)
    : QObject(field), m_field(field), m_edit(edit), m_least(field->minimumWidth()), m_mostCharacters(mostCharacters)
{
    connect(edit, &QLineEdit::textChanged, this, &WidthForValue::follow);
    field->installEventFilter(this);
    follow();
}

bool WidthForValue::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field && (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange))
        follow();
    return QObject::eventFilter(watched, event);
}

int WidthForValue::decoration() const
{
    // The room beside the text within the edit: its frame, its text margins, the two pixels a
    // line edit keeps at each side and the cursor after the last letter.
    const QMargins margins = m_edit->textMargins();
    int around = margins.left() + margins.right() + 2 * 2 + 1;
    if (m_edit->hasFrame())
        around += 2 * m_edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_edit);
    if (auto *combo = qobject_cast<QComboBox *>(m_field)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = true;
        option.frame = combo->hasFrame();
        option.subControls = QStyle::SC_All;
        option.rect = QRect(0, 0, 1000, combo->height());
        around += 1000 - combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo).width();
    }
    return around;
}

void WidthForValue::follow()
{
    // The value's own first characters up to the bound, not a count of average ones: a name of
    // wide letters as long as its column holds is whole too.
    const int text = m_edit->fontMetrics().horizontalAdvance(m_edit->text().left(m_mostCharacters));
    const int wanted = std::max(m_least, text + decoration());
    if (wanted != m_field->minimumWidth())
        m_field->setMinimumWidth(wanted);
}

} // namespace Ui
