// The record bar under a table view: its navigator, the buttons a screen adds to it, and the
// navigators bound to the rows the view shows.
#include "Platform/Ui/Grid/Table/GridTableView.h"

#include <QHBoxLayout>
#include <QApplication>
#include <QTableView>
#include <QToolButton>
#include <algorithm>

#include "Platform/Data/Dataset/DataSource.h"
#include "Platform/Data/Dataset/Dataset.h"
#include "Platform/Ui/DataControls/DBNavigator.h"
#include "Platform/Ui/Grid/Table/GridGroupingModel.h"

namespace Ui {

namespace {

constexpr int StandardNavigatorButtons = 16;

} // namespace

QWidget *GridTableView::makeNavigatorBar()
{
    auto *bar = new QWidget(this);
    auto *navigatorLayout = new QHBoxLayout(bar);
    navigatorLayout->setContentsMargins(0, 0, 0, 0);
    navigatorLayout->setSpacing(0);
    m_navigator = new DBNavigator(bar);
    bindNavigator(m_navigator);
    navigatorLayout->addWidget(m_navigator);
    // The row Insert made takes the typing: the cursor goes into its first cell, not left on
    // the button that made it.
    connect(m_navigator, &DBNavigator::rowAdded, this, [this] {
        Data::Dataset *d = dataSet();
        const int row = d ? m_model->rowOfSource(d->currentRow()) : -1;
        if (row < 0)
            return;
        m_table->setFocus(Qt::OtherFocusReason);
        m_table->setCurrentIndex(m_model->index(row, std::max(firstVisibleColumn(), 0)));
    });
    navigatorLayout->addStretch(1);
    return bar;
}

bool GridTableView::navigatorVisible() const
{
    return !m_navigatorBar->isHidden();
}

void GridTableView::bindNavigator(DBNavigator *navigator)
{
    navigator->setShownRows([this, navigator]() -> const std::vector<int> * {
        // The view's rows are the navigator's only while both go over the same dataset.
        const Data::DataSource *source = navigator->dataSource();
        if (m_model->isIdentity() || !source || source->dataSet() != dataSet())
            return nullptr;
        return &m_model->passingRecords();
    });
    connect(m_model, &QAbstractItemModel::modelReset, navigator, &DBNavigator::shownRowsChanged);
    connect(navigator, &DBNavigator::movedAmongShown, this, [this] {
        if (const Data::Dataset *d = dataSet())
            followDatasetMove(d->currentRow());
    });
    m_boundNavigators << navigator;
}

void GridTableView::setNavigatorVisible(bool visible)
{
    m_navigatorBar->setVisible(visible);
}

int GridTableView::addNavigatorCustomButton(const QString &hint, const QIcon &icon)
{
    auto *button = new QToolButton(m_navigatorBar);
    button->setAutoRaise(true);
    button->setToolTip(hint);
    button->setIcon(icon);
    // A button given no picture says what it does in words, or the site sees an empty square.
    button->setText(hint);
    button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
    const int index = StandardNavigatorButtons + int(m_customButtons.size());
    button->setObjectName(QStringLiteral("NavigatorButton%1").arg(index));
    auto *layout = static_cast<QHBoxLayout *>(m_navigatorBar->layout());
    layout->insertWidget(layout->count() - 1, button);
    m_customButtons << button;
    connect(button, &QToolButton::clicked, this, [this, index] { navigatorButtonClicked(index); });
    return index;
}

QToolButton *GridTableView::navigatorCustomButton(int index) const
{
    return m_customButtons.value(index - StandardNavigatorButtons);
}

void GridTableView::setNavigatorCustomButtonVisible(int index, bool visible)
{
    if (QToolButton *button = navigatorCustomButton(index))
        button->setVisible(visible);
}

void GridTableView::navigatorButtonClicked(int index)
{
    bool handled = false;
    if (onNavigatorButtonClick)
        onNavigatorButtonClick(index, handled);
}

void GridTableView::post()
{
    // Taking the focus from a cell editor hands its value to the row.
    if (QWidget *editor = QApplication::focusWidget(); editor && editor != m_table && m_table->isAncestorOf(editor))
        m_table->setFocus();
    m_navigator->click(DBNavigator::Button::Post);
}

} // namespace Ui
