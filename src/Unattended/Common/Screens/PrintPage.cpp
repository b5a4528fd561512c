#include "Unattended/Common/Screens/PrintPage.h"

#include <QGridLayout>
#include <QLabel>
#include <QObject>
#include <QVBoxLayout>

TPrintPage::Parts TPrintPage::Begin(QWidget *owner, const char *selectionsName, bool withoutMargins)
{
    Parts parts;
    parts.page = new QWidget(owner);
    parts.page->setObjectName(QStringLiteral("dxWizardControlPagePrint"));
    parts.layout = new QVBoxLayout(parts.page);
    parts.layout->addStretch(1);
    parts.selections = new QWidget(parts.page);
    parts.selections->setObjectName(QString::fromLatin1(selectionsName));
    parts.selectionsLayout = new QVBoxLayout(parts.selections);
    if (withoutMargins)
        parts.selectionsLayout->setContentsMargins(0, 0, 0, 0);
    parts.selectionsLayout->addWidget(BoldLabel(QObject::tr("You have made the following selections:"), parts.selections));
    return parts;
}

TPrintPage::Row TPrintPage::AddRow(QGridLayout *grid, int row, int column, const QString &caption, const QString &valueName, QWidget *parent)
{
    Row made;
    made.caption = new QLabel(caption, parent);
    grid->addWidget(made.caption, row, column);
    made.value = BoldLabel(QString(), parent);
    made.value->setObjectName(valueName);
    grid->addWidget(made.value, row, column + 1);
    return made;
}

QLabel *TPrintPage::BoldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

void TPrintPage::StackHidden(QVBoxLayout *layout, std::initializer_list<QWidget *> groups)
{
    for (QWidget *group : groups) {
        group->hide();
        layout->addWidget(group);
    }
    layout->addStretch(1);
}

void TPrintPage::ShowOnly(QWidget *shown, std::initializer_list<QWidget *> groups)
{
    for (QWidget *group : groups)
        group->setVisible(group == shown);
}
