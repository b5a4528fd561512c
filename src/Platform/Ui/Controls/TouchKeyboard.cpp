#include "Platform/Ui/Controls/TouchKeyboard.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPushButton>

namespace Ui {

namespace {

const char *const Rows[] = {"1 2 3 4 5 6 7 8 9 0 - Backspace", "q w e r t y u i o p /", "a s d f g h j k l . Enter",
                            "Shift z x c v b n m , Space"};

} // namespace

TouchKeyboard::TouchKeyboard(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TouchKeyboard"));
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && now->testAttribute(Qt::WA_InputMethodEnabled) && !isAncestorOf(now))
            m_editor = now;
    });
    auto *grid = new QGridLayout(this);
    // The group that holds the keyboard gives it its margin; on a low screen every pixel of
    // height goes to the keys and the page above them.
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(4);
    int row = 0;
    for (const char *keys : Rows) {
        int column = 0;
        for (const QString &caption : QString::fromLatin1(keys).split(QLatin1Char(' '))) {
            auto *button = new QPushButton(caption, this);
            button->setObjectName(QStringLiteral("TouchKey_") + caption);
            button->setFocusPolicy(Qt::NoFocus);
            button->setMinimumSize(48, 44);
            const int span = caption.size() > 1 ? 2 : 1;
            grid->addWidget(button, row, column, 1, span);
            column += span;
            connect(button, &QPushButton::clicked, this, [this, caption] { press(caption); });
            m_keys << button;
        }
        ++row;
    }
    // Every column as wide as the others: a wide key (Backspace, Enter) spans two of them, also
    // where no narrow key stands below its second column.
    for (int column = 0; column < grid->columnCount(); ++column)
        grid->setColumnStretch(column, 1);
}

QPushButton *TouchKeyboard::key(const QString &caption) const
{
    for (QPushButton *button : m_keys)
        if (button->text().compare(caption, Qt::CaseInsensitive) == 0)
            return button;
    return nullptr;
}

void TouchKeyboard::press(const QString &caption)
{
    if (caption == QLatin1String("Shift"))
        return setShifted(!m_shift);
    if (caption == QLatin1String("Backspace"))
        return send(Qt::Key_Backspace, QString());
    if (caption == QLatin1String("Enter"))
        return send(Qt::Key_Return, QStringLiteral("\r"));
    if (caption == QLatin1String("Space"))
        return send(Qt::Key_Space, QStringLiteral(" "));
    const QString text = m_shift ? caption.toUpper() : caption;
    const QChar c = caption.at(0).toUpper();
    send(c.isLetterOrNumber() ? int(c.unicode()) : int(caption.at(0).unicode()), text);
    if (m_shift)
        setShifted(false);
}

// Plain presses only: the modifiers are never set, whatever the user holds on a real keyboard.
void TouchKeyboard::send(int key, const QString &text)
{
    // A tap on a key gives the focus to the nearest container that takes clicks; the keys go
    // to the editor that had it before.
    QWidget *target = m_editor;
    if (!target || !target->isVisible() || !target->isEnabled())
        return;
    target->setFocus();
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

void TouchKeyboard::setShifted(bool shifted)
{
    m_shift = shifted;
    for (QPushButton *button : m_keys)
        if (button->text().size() == 1)
            button->setText(shifted ? button->text().toUpper() : button->text().toLower());
}

} // namespace Ui
