#include "Platform/Ui/WizardControl.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace Ui {

WizardControl::WizardControl(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("WizardTitle"));
    QFont font = m_title->font();
    font.setPointSizeF(font.pointSizeF() * 1.5);
    font.setBold(true);
    m_title->setFont(font);
    layout->addWidget(m_title);
    auto *line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    layout->addWidget(line);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);
    auto *bottom = new QFrame(this);
    bottom->setFrameShape(QFrame::HLine);
    layout->addWidget(bottom);
    auto *row = new QHBoxLayout;
    m_customRow = new QHBoxLayout;
    row->addLayout(m_customRow);
    row->addStretch(1);
    const struct {
        Button kind;
        const char *caption;
    } buttons[] = {{Button::Back, "< &Back"}, {Button::Next, "&Next >"}, {Button::Finish, "&Finish"}, {Button::Help, "&Help"}, {Button::Cancel, "Cancel"}};
    for (const auto &b : buttons) {
        auto *push = new QPushButton(tr(b.caption), this);
        const Button kind = b.kind;
        connect(push, &QPushButton::clicked, this, [this, kind] { clicked(kind); });
        row->addWidget(push);
        m_buttons << push;
    }
    layout->addLayout(row);
    updateButtons();
}

int WizardControl::addPage(QWidget *page, const QString &title)
{
    m_titles << title;
    const int index = m_pages->addWidget(page);
    if (index == 0)
        m_title->setText(title);
    updateButtons();
    return index;
}

int WizardControl::pageCount() const
{
    return m_pages->count();
}

QWidget *WizardControl::page(int index) const
{
    return m_pages->widget(index);
}

int WizardControl::activePageIndex() const
{
    return m_pages->currentIndex();
}

void WizardControl::setActivePageIndex(int index)
{
    if (index < 0 || index >= pageCount())
        return;
    emit pageChanging(index);
    m_pages->setCurrentIndex(index);
    m_title->setText(m_titles.value(index));
    updateButtons();
}

QPushButton *WizardControl::button(Button kind) const
{
    return m_buttons.at(int(kind));
}

QPushButton *WizardControl::addCustomButton(const QString &caption)
{
    auto *push = new QPushButton(caption, this);
    m_customRow->addWidget(push);
    m_custom << push;
    return push;
}

void WizardControl::clicked(Button kind)
{
    bool handled = false;
    emit buttonClick(kind, handled);
    if (handled)
        return;
    if (kind == Button::Back)
        setActivePageIndex(activePageIndex() - 1);
    else if (kind == Button::Next)
        setActivePageIndex(activePageIndex() + 1);
}

// Back shows from the second page on, Next until the last, Finish on the last; whether each is
// enabled is the owner's to say.
void WizardControl::updateButtons()
{
    const int index = activePageIndex();
    const int last = pageCount() - 1;
    button(Button::Back)->setVisible(index > 0);
    button(Button::Next)->setVisible(index < last);
    button(Button::Finish)->setVisible(index == last);
}

} // namespace Ui
